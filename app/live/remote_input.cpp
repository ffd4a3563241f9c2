#include "app/live/remote_input.h"

#include <QRegularExpression>

#include <cmath>

double roundFraction(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

QStringList sortedModifiers(const ModifierSet &modifiers)
{
    QStringList out;
    for (const char *name : {"alt", "ctrl", "meta", "shift"}) {
        if (modifiers.contains(QLatin1String(name)))
            out << QLatin1String(name);
    }
    return out;
}

namespace {

void putModifiers(QVariantMap &m, const ModifierSet &modifiers)
{
    const QStringList mods = sortedModifiers(modifiers);
    if (!mods.isEmpty())
        m.insert(QStringLiteral("mods"), mods);
}

} // namespace

QVariantMap pointerMoveMessage(const PointerMove &e)
{
    return {{QStringLiteral("t"), QStringLiteral("m")}, {QStringLiteral("x"), roundFraction(e.x)}, {QStringLiteral("y"), roundFraction(e.y)}};
}

QVariantMap pointerButtonMessage(const PointerButton &e)
{
    QVariantMap m{{QStringLiteral("t"), QStringLiteral("b")},
                  {QStringLiteral("b"), e.button},
                  {QStringLiteral("down"), e.down},
                  {QStringLiteral("x"), roundFraction(e.x)},
                  {QStringLiteral("y"), roundFraction(e.y)}};
    putModifiers(m, e.modifiers);
    return m;
}

QVariantMap wheelMessage(const WheelInput &e)
{
    return {{QStringLiteral("t"), QStringLiteral("w")}, {QStringLiteral("dx"), e.dx}, {QStringLiteral("dy"), e.dy}};
}

QVariantMap textInputMessage(const TextInput &e)
{
    return {{QStringLiteral("t"), QStringLiteral("txt")}, {QStringLiteral("s"), e.text}};
}

QVariantMap keyMessage(const KeyInput &e)
{
    QVariantMap m{{QStringLiteral("t"), QStringLiteral("k")}, {QStringLiteral("k"), e.key}};
    putModifiers(m, e.modifiers);
    return m;
}

QVariantMap inputMessage(const RemoteInputEvent &e)
{
    return std::visit(
        [](const auto &v) -> QVariantMap {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, PointerMove>)
                return pointerMoveMessage(v);
            else if constexpr (std::is_same_v<T, PointerButton>)
                return pointerButtonMessage(v);
            else if constexpr (std::is_same_v<T, WheelInput>)
                return wheelMessage(v);
            else if constexpr (std::is_same_v<T, TextInput>)
                return textInputMessage(v);
            else
                return keyMessage(v);
        },
        e);
}

KeyInput remapShortcutForMac(const KeyInput &e)
{
    static const QStringList letters{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("x"),
                                     QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("f"), QStringLiteral("s")};
    if (!letters.contains(e.key) || !e.modifiers.contains(QStringLiteral("ctrl")) || e.modifiers.contains(QStringLiteral("meta")))
        return e;
    KeyInput out = e;
    out.modifiers.remove(QStringLiteral("ctrl"));
    out.modifiers.insert(QStringLiteral("meta"));
    return out;
}

bool isSendableKeyName(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char *n : {"Enter", "Backspace", "Tab", "Escape", "Delete", "Space", "Meta", "Home", "End", "PageUp",
                              "PageDown", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Back", "AppHome", "Recents",
                              "Notifications", "Wake", "Unlock", "LockScreen"})
            s.insert(QLatin1String(n));
        for (int i = 1; i <= 12; ++i)
            s.insert(QStringLiteral("F%1").arg(i));
        return s;
    }();
    if (names.contains(name))
        return true;
    return name.size() == 1 && ((name[0] >= QLatin1Char('a') && name[0] <= QLatin1Char('z')) ||
                                (name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9')));
}
