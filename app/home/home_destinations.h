#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SignedInSession;
class QWidget;
struct ChildDevice;

// Where the home screen leads for the screens other features own (family
// groups, members, link codes, security, account...). Each feature
// registers its opener; a menu entry or button whose opener has not been
// registered is not shown.
struct HomeContext {
    SignedInSession &session;
    QWidget *context;              // the home screen
    const ChildDevice *device;     // the current device, if any
};
using HomeOpener = std::function<void(const HomeContext &)>;

void setHomeDestination(const QString &key, HomeOpener opener);
HomeOpener homeDestination(const QString &key);
bool hasHomeDestination(const QString &key);
// The keys of every registered opener, sorted.
QStringList homeDestinationKeys();

// The version of a newer release of this program, when one is known: the
// menu then offers its "update" entry. The self-update registers it.
using AvailableUpdateSource = std::function<std::optional<QString>()>;
void setAvailableUpdateSource(AvailableUpdateSource source);
std::optional<QString> availableUpdateVersion();

// What runs when a home screen is first shown (the self-update's check),
// by key; an empty hook removes it.
using HomeStartHook = std::function<void(QWidget *home)>;
void setHomeStartHook(const QString &key, HomeStartHook hook);
void runHomeStartHooks(QWidget *home);
