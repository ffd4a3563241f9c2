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
    m_subscription = connect(&session.channel(), &FamilyRealtimeChannel::groupEvents, this, &FamilyGroupsController::onGroupFrame);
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
    disconnect(m_subscription);
    ++m_loadGeneration; // a load under way no longer writes
}

void FamilyGroupsController::onGroupFrame(const QJsonObject &frame)
{
    const QString t = frame.value(QLatin1String("t")).toString();
    if (t == QLatin1String("gcall")) {
        const QJsonValue gid = frame.value(QLatin1String("groupId"));
        const QString groupId = gid.isDouble() ? QString::number(gid.toInteger()) : gid.toString();
        const QString op = frame.value(QLatin1String("op")).toString();
        const QJsonValue callId = frame.value(QLatin1String("callId"));
        if (op == QLatin1String("ring") && callId.isString()) {
            ongoingCalls.insert(groupId, {frame.value(QLatin1String("by")).toString(), callId.toString(),
                                          frame.value(QLatin1String("video")) != QJsonValue(false)});
            Q_EMIT changed();
        } else if (op == QLatin1String("end")) {
            const auto it = ongoingCalls.constFind(groupId);
            if (it != ongoingCalls.cend() && QJsonValue(it->callId) == callId) {
                ongoingCalls.remove(groupId);
                Q_EMIT changed();
            }
        }
        Q_EMIT groupCallFrames(frame);
    } else if (t == QLatin1String("groups")) {
        if (loaded)
            startDetached(loadGroups(*this));
    } else if (t == QLatin1String("gchat")) {
        const QJsonValue m = frame.value(QLatin1String("message"));
        if (!m.isObject())
            return;
        const ChatMessage message = parseChatMessage(m.toObject());
        Q_EMIT chatMessages(message);
        if (openGroupId != message.groupId)
            unreadCounts[message.groupId] += 1;
        Q_EMIT changed();
    }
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
    if (auto *held = session.findChild<FamilyGroupsController *>(QStringLiteral("familyGroupsController"),
                                                               Qt::FindDirectChildrenOnly))
        return *held;
    return *new FamilyGroupsController(session);
}
