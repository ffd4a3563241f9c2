#pragma once

#include "app/home/home_screen.h"
#include "platform/webrtc/media_engine.h"
#include "tests/support/calls/call_child.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/call_session_player.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <tuple>
#include <vector>

class LoopingSound;

// The app as it starts, over the family double: dashboard and calls
// registered, the home screen shown (its ring listener running), the
// double's live-session player, a real media engine with test sources, and
// sounds that only count.
class CallsFixture : public DevicesFixture {
public:
    CallsFixture();
    ~CallsFixture();

    // The engine calls use from now on (test switches for missing devices).
    void useEngine(webrtc::MediaEngineOptions options);
    webrtc::MediaEngine &engine();

    // A child for the next call (the old one is closed).
    CallChild &newChild();

    // Sounds started and still playing, by asset.
    static QStringList playing();
    static int started(const QString &asset);
    static void resetSounds();

    std::unique_ptr<CallSessionPlayer> player;
    std::unique_ptr<CallChild> child;
    std::unique_ptr<webrtc::MediaEngine> childEngine;
    QPointer<HomeScreen> home;
    bool exposed = false;

private:
    std::vector<std::pair<std::tuple<bool, bool, int, int>, std::unique_ptr<webrtc::MediaEngine>>> m_engines;
};

// Waits until no GStreamer object of the layer is alive beyond `baseline`.
bool waitForLiveObjects(int baseline, int timeoutMs = 20000);
