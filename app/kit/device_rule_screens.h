#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class SignedInSession;

// The rule screens and cards that the device and home screens show,
// registered by the rules layer, so that those screens include none of its
// headers. One that is not registered is not shown.

// A card or strip built for one device (by id); null shows nothing.
using DeviceCardBuilder = std::function<QWidget *(SignedInSession &session, const QString &deviceId, QWidget *parent)>;
void setDeviceCard(const QString &key, DeviceCardBuilder builder);
DeviceCardBuilder deviceCard(const QString &key);

// Opens a rules screen or sheet of one device over the context.
using DeviceScreenOpener = std::function<void(SignedInSession &session, const QString &deviceId, QWidget *context)>;
void setDeviceScreen(const QString &key, DeviceScreenOpener opener);
DeviceScreenOpener deviceScreen(const QString &key);
bool hasDeviceScreen(const QString &key);
// The keys of every registered screen opener, sorted.
QStringList deviceScreenKeys();

// Keys the rules layer registers.
namespace deviceRuleScreens {
inline const QString modeCards = QStringLiteral("modeCards");              // card
inline const QString quickBlockSheet = QStringLiteral("quickBlockSheet");  // screen
inline const QString iosControls = QStringLiteral("iosControls");          // screen
inline const QString deviceLanguage = QStringLiteral("deviceLanguage");    // dialog
} // namespace deviceRuleScreens

// Keys the devices layer registers for the rule screens: the header that
// names the child and device with its last report, and the install-block
// card of the app-rules screen.
namespace deviceCards {
inline const QString header = QStringLiteral("deviceHeader");         // card
inline const QString installBlock = QStringLiteral("installBlock");   // card
} // namespace deviceCards
