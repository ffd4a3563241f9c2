#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <variant>

// The parent's input events as the child device takes them.
using ModifierSet = QSet<QString>; // among "alt", "ctrl", "meta", "shift"

struct PointerMove {
    double x = 0;
    double y = 0;
};
struct PointerButton {
    int button = 0; // 0 primary, 1 secondary, 2 middle
    bool down = true;
    double x = 0;
    double y = 0;
    ModifierSet modifiers;
};
struct WheelInput {
    double dx = 0;
    double dy = 0;
};
struct TextInput {
    QString text;
};
struct KeyInput {
    QString key;
    ModifierSet modifiers;
};
using RemoteInputEvent = std::variant<PointerMove, PointerButton, WheelInput, TextInput, KeyInput>;

// A fraction rounded to 4 decimals, halves away from zero.
double roundFraction(double value);
// The known modifier names held, sorted.
QStringList sortedModifiers(const ModifierSet &modifiers);

QVariantMap pointerMoveMessage(const PointerMove &e);
QVariantMap pointerButtonMessage(const PointerButton &e);
QVariantMap wheelMessage(const WheelInput &e);
QVariantMap textInputMessage(const TextInput &e);
QVariantMap keyMessage(const KeyInput &e);
QVariantMap inputMessage(const RemoteInputEvent &e);

// For a macOS device: Ctrl with one of the shortcut letters becomes Meta.
KeyInput remapShortcutForMac(const KeyInput &e);
// The key names the child takes.
bool isSendableKeyName(const QString &name);
