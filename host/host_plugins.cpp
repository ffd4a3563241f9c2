#include "host/host_plugins.h"

namespace {

// The application reaches these services through the platform layers it
// links (platform/identity, platform/webrtc, ...), in process; none of them
// needs a channel of its own yet, so registration reserves the plug-in's
// registrar and opens nothing.
void registerInProcessPlugin(PluginRegistrar &) {}

} // namespace

const std::array<HostPlugin, 8> &hostPlugins()
{
    static const std::array<HostPlugin, 8> plugins{{
        {"tlm.audio_playback", registerInProcessPlugin},
        {"tlm.cloud_app_core", registerInProcessPlugin},
        {"tlm.cloud_sign_in", registerInProcessPlugin},
        {"tlm.webrtc", registerInProcessPlugin},
        {"tlm.geolocation", registerInProcessPlugin},
        {"tlm.local_auth", registerInProcessPlugin},
        {"tlm.url_launcher", registerInProcessPlugin},
        {"tlm.share", registerInProcessPlugin},
    }};
    return plugins;
}
