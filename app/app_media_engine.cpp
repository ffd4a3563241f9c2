#include "app/app_media_engine.h"

#include "app/service/config.h"
#include "platform/webrtc/media_engine.h"

webrtc::MediaEngine &appMediaEngine()
{
    static webrtc::MediaEngine *engine = [] {
        webrtc::MediaEngineOptions options;
        options.testMediaSources = qEnvironmentVariableIntValue("TLM_TEST_MEDIA") == 1;
        options.allowLoopback = config::webrtcLoopback();
        // Lives as long as the process: connections and tracks may outlast any screen.
        return new webrtc::MediaEngine(options);
    }();
    return *engine;
}
