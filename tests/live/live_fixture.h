#pragma once

#include "app/live/remote_control_session.h"
#include "platform/webrtc/media_engine.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/live/live_session_player.h"

#include <QColor>
#include <QSize>
#include <QStringList>

#include <memory>

// The family double with its live-session player on one media engine
// (loopback ICE, test pictures, a lost peer noticed after `peerLossMs`,
// 1.5 s unless given), and a signed-in session whose store holds the
// seeded family.
class RootApplication;

class LiveFixture : public RealtimeFixture {
public:
    explicit LiveFixture(int peerLossMs = 1500);
    ~LiveFixture();
    bool isValid() const { return RealtimeFixture::isValid() && connected; }

    // The seeded device with that id (windows "dev-pc-minh", android "dev-phone-lan").
    ChildDevice device(const QString &id) const;
    // A new remote-control session with the device, its waits at `scale`.
    std::unique_ptr<RemoteControlSession> makeRemote(const QString &deviceId, double scale = 1.0);
    // Parent frames the double received, parsed, "ping" left out.
    QList<QJsonObject> parentFrames(const QString &op = {}) const;
    // Pushes a frame on the own socket and waits until the channel handled it.
    bool push(const QJsonObject &frame);

    webrtc::MediaEngine engine;
    std::unique_ptr<LiveSessionPlayer> player;
    std::unique_ptr<SignedInSession> session;
    std::unique_ptr<RootApplication> root; // the window screens open over (English)

private:
    bool connected = false;
};

// Collects the "rc-time" log lines while it lives.
class TimingLog {
public:
    TimingLog();
    ~TimingLog();
    // The events ("start", "started", ...) in order.
    static QStringList events();
};

// A JPEG of one colour (pictures the child sends).
QByteArray jpegOf(QColor colour, QSize size);

// Waits until the session reaches the phase.
bool waitForPhase(const RemoteControlSession &session, RcPhase phase, int ms = 30000);
