#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

// One screen of the child computer.
struct RemoteScreen {
    QString id;
    QString name;
    bool operator==(const RemoteScreen &) const = default;
};

// Control messages the child program sends on "ctl".
struct CtlScreens {
    QList<RemoteScreen> screens;
    std::optional<QString> current;
};
struct CtlPermissions {
    QSet<QString> missing; // "screen", "ax"
};
struct CtlPermissionReset {
    bool ok = false;
};
struct CtlDesktop {
    std::optional<QString> name;
};
struct CtlClipboard {
    QString text; // 1 to 100,000 characters
};
using CtlMessage = std::variant<CtlScreens, CtlPermissions, CtlPermissionReset, CtlDesktop, CtlClipboard>;

inline constexpr int kMaxClipboardText = 100000;

// The message a "ctl" text holds; none for text that is not a JSON object,
// an unknown "t", or a clipboard text that is empty or too long.
std::optional<CtlMessage> parseCtlMessage(const QString &text);
