// Without the echo probe element the microphone opens as before: noise
// suppression only, echo left, one log line. A process of its own, as the
// element is taken out of this process's registry.
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/track_source_p.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"

#include <gst/gst.h>

#include <QRegularExpression>
#include <QTest>

using namespace webrtc;
using tlmtest::runTask;

class TestPlatformEchoFallback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void microphoneOpensWithoutTheProbe();
};

void TestPlatformEchoFallback::microphoneOpensWithoutTheProbe()
{
    gst_init(nullptr, nullptr);
    GstRegistry *registry = gst_registry_get();
    GstPluginFeature *probe = gst_registry_lookup_feature(registry, "webrtcechoprobe");
    if (!probe)
        QSKIP("webrtcechoprobe is not installed");
    gst_registry_remove_feature(registry, probe);
    gst_object_unref(probe);

    MediaEngine engine(peer::testEngineOptions());
    const int baseline = MediaEngine::liveObjectCount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("webrtcechoprobe is not installed")));
    auto first = runTask(engine.getUserMedia({}));
    // Said once, not at every microphone.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("not installed")));
    auto second = runTask(engine.getUserMedia({}));
    for (const auto &mic : {first, second}) {
        std::shared_ptr<TrackSource> source = mic->audioTracks().first()->source();
        QVERIFY(!source->echoFarEnd());
        GstElement *dsp = findByFactory(source->capture(), "webrtcdsp");
        QVERIFY(dsp);
        gboolean echo = TRUE, noise = FALSE;
        g_object_get(dsp, "echo-cancel", &echo, "noise-suppression", &noise, nullptr);
        gst_object_unref(dsp);
        QVERIFY(!echo);
        QVERIFY(noise);
        mic->dispose();
    }
    QTRY_COMPARE_WITH_TIMEOUT(MediaEngine::liveObjectCount(), baseline, TLM_CONDITION_WAIT_MS);
}

QTEST_MAIN(TestPlatformEchoFallback)
#include "tst_platform_echofallback.moc"
