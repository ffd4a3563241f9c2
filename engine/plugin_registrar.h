#pragma once

#include "engine/binary_messenger.h"

#include <QString>

// What a plug-in gets when it registers: its name and the messenger on
// which it opens and answers its own channels.
class PluginRegistrar {
public:
    PluginRegistrar(QString pluginName, BinaryMessenger &messenger)
        : m_pluginName(std::move(pluginName)), m_messenger(messenger)
    {
    }

    const QString &pluginName() const { return m_pluginName; }
    BinaryMessenger &messenger() const { return m_messenger; }

private:
    QString m_pluginName;
    BinaryMessenger &m_messenger;
};
