#pragma once

#include "engine/plugin_registrar.h"

#include <array>

// A native plug-in the host registers with the engine: its registration
// name and its registration entry.
struct HostPlugin {
    const char *registrationName;
    void (*registerWith)(PluginRegistrar &registrar);
};

// The host's plug-ins in registration order: audio playback, cloud app core,
// cloud sign-in, WebRTC media, geolocation, local authentication, URL
// launcher, share.
const std::array<HostPlugin, 8> &hostPlugins();
