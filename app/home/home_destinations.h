#pragma once

#include <QString>

#include <functional>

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
