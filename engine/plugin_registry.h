#pragma once

#include "engine/plugin_registrar.h"

#include <QString>

// Hands out one registrar per plug-in registration name.
class PluginRegistry {
public:
    virtual PluginRegistrar &registrarForPlugin(const QString &pluginName) = 0;

protected:
    ~PluginRegistry() = default;
};
