#include "app/family/family_groups_controller.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/service/api/service_api.h"
#include "app/service/family_realtime_channel.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcGroups, "tlm.groups")

FamilyGroupsController::FamilyGroupsController(SignedInSession &session)
    : QObject(&session), session(session)
{
    setObjectName(QStringLiteral("familyGroupsController"));
    FamilyRealtimeChannel *channel = &session.channel();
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

void FamilyGroupsController::dispose()
{
    for (const QMetaObject::Connection &c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    ++m_loadGeneration; // a load under way no longer writes
}

void FamilyGroupsController::onGroupCall(const GroupCallEvent &event)
{
    if (event.op == QLatin1String("ring") && event.callId) {
        ongoingCalls.insert(event.groupId, {event.by, *event.callId, event.video});
        Q_EMIT changed();
    } else if (event.op == QLatin1String("end")) {
        const auto it = ongoingCalls.constFind(event.groupId);
        if (it != ongoingCalls.cend() && event.callId == it->callId) {
            ongoingCalls.remove(event.groupId);
            Q_EMIT changed();
        }
    }
    Q_EMIT groupCallEvents(event);
}

void FamilyGroupsController::onGroupsChanged()
{
    if (loaded)
        startDetached(loadGroups(*this));
}

void FamilyGroupsController::onGroupChat(const GroupChatEvent &event)
{
    const ChatMessage &message = event.message;
    Q_EMIT chatMessages(message);
    if (openGroupId != message.groupId)
        unreadCounts[message.groupId] += 1;
    Q_EMIT changed();
}

QCoro::Task<> loadGroups(FamilyGroupsController &controller)
{
    QPointer<FamilyGroupsController> self(&controller);
    const int generation = ++controller.m_loadGeneration;
    controller.loading = true;
    // A copy: the loop below runs across suspensions.
    const GroupApi api = controller.session.api().groups;
    QStringList families;
    for (const FamilyMembership &m : controller.session.store().state().memberships)
        families << m.familyId;
    QList<FamilyGroup> groups;
    bool failed = false;
    try {
        groups += co_await api.groups();
        for (const QString &family : families)
            groups += co_await api.groups(family);
    } catch (const ServiceFailure &e) {
        failed = true;
        qCWarning(lcGroups) << "loading the groups failed:" << e.what();
    }
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (!failed)
        self->groups = groups;
    self->loading = false;
    self->loaded = true;
    Q_EMIT self->changed();
}

FamilyGroupsController &familyGroupsOf(SignedInSession &session)
{
    if (auto *held = session.controller<FamilyGroupsController>(QStringLiteral("familyGroupsController")))
        return *held;
    auto *controller = new FamilyGroupsController(session);
    session.adoptController(controller, [controller] { controller->dispose(); });
    return *controller;
}
