/*
 * Turns ring events of the family groups into incoming call screens. onRing() filters the events
 * and hands the rest to a detached coroutine, which finds the group, loading the list if needed,
 * and pushes the screen. m_shownId links the two: it holds the call whose screen was opened last,
 * until that screen finishes.
 */
#include "app/calls/group_ring_listener.h"

#include "app/calls/incoming_group_call_screen.h"
#include "app/calls/ring_listener.h"
#include "app/family/family_groups_controller.h"
#include "app/kit/navigator.h"
#include "app/service/detached_task.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"

GroupRingListener::GroupRingListener(SignedInSession &session, std::function<webrtc::MediaEngine &()> engine, QWidget *home)
    : QObject(home), m_session(session), m_engine(std::move(engine)), m_home(home)
{
    connect(&familyGroupsOf(session), &FamilyGroupsController::groupCallEvents, this, &GroupRingListener::onRing);
}

void GroupRingListener::onRing(const GroupCallEvent &event)
{
    if (event.op != QLatin1String("ring") || !event.callId || m_shownId == event.callId)
        return;
    if (!isFreshRing(event.at, QDateTime::currentDateTimeUtc()))
        return;
    startDetached(openRing(this, event.groupId, *event.callId, event.video, event.by));
}

QCoro::Task<> GroupRingListener::openRing(GroupRingListener *listener, QString groupId, QString callId, bool video, QString by)
{
    // The listener can be destroyed while the load is awaited, so it is checked through this guard
    // before any member is used again.
    QPointer<GroupRingListener> self(listener);
    FamilyGroupsController *groups = &familyGroupsOf(listener->m_session);
    if (!groups->findGroup(groupId)) {
        // A group made after the last load: load once more.
        co_await loadGroups(*groups);
        if (!self)
            co_return;
    }
    const FamilyGroup *group = groups->findGroup(groupId);
    // The id is compared again because two rings of one call can both pass onRing() while the
    // groups are still loading.
    if (!group || self->m_shownId == callId)
        co_return;
    Navigator *navigator = self->m_home ? Navigator::of(self->m_home) : nullptr;
    if (!navigator)
        navigator = rootNavigator();
    if (!navigator)
        co_return;
    self->m_shownId = callId;
    auto *screen = new IncomingGroupCallScreen(self->m_session, self->m_engine(), *group, callId, video, by);
    connect(screen, &Screen::finished, self, [listener, callId] {
        // A later call may have taken over the mark: if B's screen opened over A's, closing A must
        // not forget B.
        if (listener->m_shownId == callId)
            listener->m_shownId.reset();
    });
    Navigator::DeviceScope scope{QString()};
    navigator->pushOverAll(screen);
}
