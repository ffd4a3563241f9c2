#pragma once

#include "app/service/child_device.h"
#include "app/kit/component.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>

class FamilyStore;
class SignedInSession;

// The four changes of a device's install rules, at the moment `now`.
InstallRules setInstallBlock(const InstallRules &rules, bool on, const QDateTime &now);
InstallRules allowInstallsFor30Min(const InstallRules &rules, const QDateTime &now);
InstallRules endAllowedWindow(const InstallRules &rules, const QDateTime &now);
InstallRules allowBlockedApp(const InstallRules &rules, const BlockedInstall &attempt);
// The attempt's id (its name when it has none) is always allowed, in any
// letter case.
bool isAttemptAllowed(const InstallRules &rules, const BlockedInstall &attempt);
// "09:05" on the attempt's own day, else "3/3 09:05" (local time).
QString formatAttemptTime(const QDateTime &at, const QDateTime &now);

// Turns install blocking of one device on and off, opens a 30-minute
// window, lists the last five blocked attempts and allows one for good.
// Each change shows at once and is saved with the device's rules; a
// refused save puts the card back and shows the service's message.
// Names: "installBlock.switch", "installBlock.unsupported",
// "installBlock.pausedUntil", "installBlock.resume", "installBlock.allow30",
// "installBlock.attempt<i>", "installBlock.attempt<i>.allow",
// "installBlock.attempt<i>.allowed", "installBlock.note".
class InstallBlockCard : public Component {
    Q_OBJECT
public:
    InstallBlockCard(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    const ChildDevice &device() const { return m_device; }

protected:
    void setupContent() override;

private:
    using Change = std::function<InstallRules(const InstallRules &, const QDateTime &)>;
    QCoro::Task<> applyDevicePolicyChange(Change change);

    SignedInSession &m_session;
    FamilyStore &m_state;
    ChildDevice m_device;
};
