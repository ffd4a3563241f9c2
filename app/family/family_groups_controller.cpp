/*
 * Holds the family groups of a session with their unread counts and ongoing calls, and reports
 * changes through changed(). Realtime events update the counts and calls directly; an edit goes to
 * the service first and then reloads the whole list instead of patching it here. Loads may
 * overlap: each takes a new generation number, and only the newest writes its result. The
 * coroutines can outlive the controller, so after a wait they check a guarded pointer before
 * touching it again.
 */
#include "app/family/family_groups_controller.h"

#include "app/l10n/user_text.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcGroups, "tlm.groups")

FamilyGroupsController::FamilyGroupsController(SignedInSession &session)
    : QObject(&session), session(session)
{
    setObjectName(QStringLiteral("familyGroupsController"));
    FamilyRealtimeChannel *channel = &session.channel();
    // Kept so that dispose() can cut them while the object still exists.
    m_subscriptions = {
        connect(channel, &FamilyRealtimeChannel::groupCall, this, &FamilyGroupsController::onGroupCall),
        connect(channel, &FamilyRealtimeChannel::groupsChanged, this, &FamilyGroupsController::onGroupsChanged),
        connect(channel, &FamilyRealtimeChannel::groupChat, this, &FamilyGroupsController::onGroupChat),
    };
}

FamilyGroupsController::~FamilyGroupsController() = default;

int FamilyGroupsController::totalUnread() const
{
    int sum = 0;
    for (int n : unreadCounts)
        sum += n;
    return sum;
}

// The pointer leads into the list and is good only until a load replaces it; copy the group to
// keep it across a wait.
const FamilyGroup *FamilyGroupsController::findGroup(const QString &groupId) const
{
    for (const FamilyGroup &g : groups) {
        if (g.id == groupId)
            return &g;
    }
    return nullptr;
}

// Empty for a group of the own family or one that names no family, so the service calls get a
// family id only for a shared group.
std::optional<QString> FamilyGroupsController::familyOf(const FamilyGroup &group) const
{
    if (group.familyId && group.familyId != session.store().state().ownFamilyId)
        return group.familyId;
    return std::nullopt;
}

// Only stops further counting for that group; what is already unread stays until clearUnread().
void FamilyGroupsController::setOpenGroup(const std::optional<QString> &groupId)
{
    openGroupId = groupId;
}

void FamilyGroupsController::clearUnread(const QString &groupId)
{
    // take() yields 0 for a group without an entry, so changed() is sent only if something was
    // unread.
    if (unreadCounts.take(groupId) > 0)
        Q_EMIT changed();
}

// After this no channel event arrives, loadGroups() returns at once, and a load already waiting
// finds its generation outdated and leaves the state as it is.
void FamilyGroupsController::dispose()
{
    m_disposed = true;
    for (const QMetaObject::Connection &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    ++m_loadGeneration; // a load under way no longer writes
}

// A new ring replaces the group's earlier call; a ring without a call id is not kept. The event is
// passed on in any case, after the state is updated, so listeners see the new state.
void FamilyGroupsController::onGroupCall(const GroupCallEvent &event)
{
    if (event.op == QLatin1String("ring") && event.callId) {
        ongoingCalls.insert(event.groupId, {event.by, *event.callId, event.video});
        Q_EMIT changed();
    } else if (event.op == QLatin1String("end")) {
        const auto it = ongoingCalls.constFind(event.groupId);
        // An end that comes late must not remove a newer call: after ring A, ring B and end A,
        // call B stays.
        if (it != ongoingCalls.cend() && event.callId == it->callId) {
            ongoingCalls.remove(event.groupId);
            Q_EMIT changed();
        }
    }
    Q_EMIT groupCallEvents(event);
}

void FamilyGroupsController::onGroupsChanged()
{
    // Before a first load has ended, a change starts none.
    if (loaded)
        startDetached(loadGroups(*this));
}

void FamilyGroupsController::onGroupChat(const GroupChatEvent &event)
{
    const ChatMessage &message = event.message;
    Q_EMIT chatMessages(message);
    // With no group open, openGroupId is empty and differs from any id, so the message counts.
    if (openGroupId != message.groupId)
        unreadCounts[message.groupId] += 1;
    Q_EMIT changed();
}

// The own family's list decides between success and error; a shared family that fails only loses
// its groups from the result. On an error the groups loaded before stay in place.
QCoro::Task<> loadGroups(FamilyGroupsController &controller)
{
    if (controller.m_disposed)
        co_return;
    QPointer<FamilyGroupsController> self(&controller);
    // If load 1 is still waiting when load 2 starts, the number is 2 and load 1 ends without
    // writing.
    const int generation = ++controller.m_loadGeneration;
    controller.loading = true;
    // A copy: the loop below runs across suspensions.
    const GroupApi api = controller.session.api().groups;
    // Collected before the first wait, since the store's memberships may change during it.
    QStringList families;
    for (const FamilyMembership &m : controller.session.store().state().memberships)
        families << m.familyId;
    std::optional<FamilyGroupList> own;
    std::optional<QString> error;
    try {
        own = co_await api.groupList();
    } catch (const ServiceFailure &e) {
        error = serviceMessageText(e);
        qCWarning(lcGroups) << "loading the groups failed:" << e.what();
    }
    QList<FamilyGroup> shared;
    if (own) {
        for (const QString &family : families) {
            try {
                const FamilyGroupList list = co_await api.groupList(family);
                for (const FamilyGroup &g : list.groups) {
                    if (g.joined)
                        shared.append(g);
                }
            } catch (const ServiceFailure &e) {
                qCWarning(lcGroups) << "the groups of a shared family are left out:" << e.what();
            }
            // Checked in each round, so an outdated load stops asking for the remaining families.
            if (!self || generation != self->m_loadGeneration)
                co_return;
        }
    }
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (own) {
        self->groups = own->groups + shared;
        self->candidates = own->candidates;
        self->canEdit = own->canEdit;
        self->me = own->me;
        self->error.reset();
    } else {
        self->error = error;
    }
    // An outdated load never gets here, so loading stays true until the newest one ends. loaded is
    // set after a failure too, which lets a later groupsChanged try again.
    self->loading = false;
    self->loaded = true;
    Q_EMIT self->changed();
}

// A failure to create goes to the caller as an exception. An empty result means that the
// controller is gone or that the group was not in the list after the reload.
QCoro::Task<std::optional<FamilyGroup>> createFamilyGroup(FamilyGroupsController &controller, QString name,
                                                          QStringList parents, QStringList devices)
{
    QPointer<FamilyGroupsController> self(&controller);
    const GroupApi api = controller.session.api().groups;
    const QString id = co_await api.create(name, parents, devices);
    if (!self)
        co_return std::nullopt;
    co_await loadGroups(*self);
    if (!self)
        co_return std::nullopt;
    // Only the group with the reply's id: any other would open another
    // group's chat.
    if (const FamilyGroup *group = self->findGroup(id))
        co_return *group;
    co_return std::nullopt;
}

// The group and the changes are taken by value, so they live in the coroutine across its waits.
QCoro::Task<> updateFamilyGroup(FamilyGroupsController &controller, FamilyGroup group, GroupChanges changes)
{
    QPointer<FamilyGroupsController> self(&controller);
    const GroupApi api = controller.session.api().groups;
    co_await api.update(group.id, changes, controller.familyOf(group));
    if (self)
        co_await loadGroups(*self);
}

QCoro::Task<> deleteFamilyGroup(FamilyGroupsController &controller, FamilyGroup group)
{
    QPointer<FamilyGroupsController> self(&controller);
    const GroupApi api = controller.session.api().groups;
    co_await api.remove(group.id, controller.familyOf(group));
    if (!self)
        co_return;
    // Otherwise totalUnread() would go on counting a group that no longer exists; the load below
    // sends changed().
    self->unreadCounts.remove(group.id);
    co_await loadGroups(*self);
}

// Adding sends the whole device list: for children with d1, d2 and d3, adding d4 sends all four.
// Declining names just the one device and leaves the list out of the change.
QCoro::Task<> answerGroupProposal(FamilyGroupsController &controller, FamilyGroup group, QString deviceId, bool add)
{
    GroupChanges changes;
    if (add) {
        QStringList devices;
        for (const GroupChild &c : group.children)
            devices += c.deviceIds;
        devices << deviceId;
        changes.devices = devices;
    } else {
        changes.declined = QStringList{deviceId};
    }
    co_await updateFamilyGroup(controller, std::move(group), std::move(changes));
}

// Makes the controller on first use and finds the same one afterwards. The session is its parent,
// so the reference must not be kept longer than the session.
FamilyGroupsController &familyGroupsOf(SignedInSession &session)
{
    if (auto *held = session.controller<FamilyGroupsController>(QStringLiteral("familyGroupsController")))
        return *held;
    auto *controller = new FamilyGroupsController(session);
    session.adoptController(controller, [controller] { controller->dispose(); });
    return *controller;
}
