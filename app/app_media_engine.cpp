#include "app/app_media_engine.h"

#include "platform/webrtc/media_engine.h"

#include <QCoreApplication>

webrtc::MediaEngine &appMediaEngine()
{
    static webrtc::MediaEngine *engine = [] {
        webrtc::MediaEngineOptions options;
        options.testMediaSources = qEnvironmentVariableIntValue("TLM_TEST_MEDIA") == 1;
        // A peer on this computer (the stand-in's demo child) is reached over loopback.
        options.allowLoopback = qEnvironmentVariableIntValue("TLM_LOOPBACK_ICE") == 1;
        return new webrtc::MediaEngine(options, QCoreApplication::instance());
    }();
    return *engine;
}
