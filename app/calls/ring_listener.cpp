#include "app/calls/ring_listener.h"

#include "app/calls/incoming_call_screen.h"
#include "app/kit/navigator.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"

bool isFreshRing(const std::optional<QDateTime> &at, const QDateTime &now)
{
    return !at || !at->isValid() || at->secsTo(now) <= 60;
}

RingListener::RingListener(SignedInSession &session, std::function<webrtc::MediaEngine &()> engine, QWidget *home)
    : QObject(home), m_session(session), m_engine(std::move(engine)), m_home(home)
{
    connect(&session.channel(), &FamilyRealtimeChannel::dial, this, &RingListener::onRing);
}

void RingListener::onRing(const DialEvent &event)
{
    if (event.op != QLatin1String("ring") || !event.ringId || m_lastId == event.ringId)
        return;
    if (!isFreshRing(event.at, QDateTime::currentDateTimeUtc()))
        return;
    const ChildDevice *device = m_session.store().state().device(event.deviceId);
    if (!device)
        return;
    Navigator *navigator = m_home ? Navigator::of(m_home) : nullptr;
    if (!navigator)
        navigator = rootNavigator();
    if (!navigator)
        return;
    const QString id = *event.ringId;
    m_lastId = id;
    auto *screen = new IncomingCallScreen(m_session, m_engine(), *device, id, event.video);
    connect(screen, &Screen::finished, this, [this, id] {
        if (m_lastId == id)
            m_lastId.reset();
    });
    // The ring belongs to its device: it goes if the device is removed.
    Navigator::DeviceScope scope(device->id);
    navigator->pushOverAll(screen);
}
