#pragma once

#include "app/kit/screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class LocalLockController;

// The security page: the app's own lock settings (PIN, lock, auto-lock,
// lock on leave, system authentication, asking again before important
// actions) and, for an account that signs in with e-mail and password, the
// password reset. Weakening a setting asks for the parent first; every row
// follows the lock's state at once.
class SecuritySettingsPage : public Screen
{
    Q_OBJECT
public:
    struct Account {
        // passwordAccountEmail(): the e-mail of an account with a password
        // of its own, else none (also on any failure).
        std::function<std::optional<QString>()> passwordAccountEmail;
        // Sends the identity service's password-reset e-mail; throws on
        // failure.
        std::function<QCoro::Task<void>(QString email)> sendPasswordReset;
    };

    SecuritySettingsPage(LocalLockController *controller, Account account, QWidget *parent = nullptr);

    // The handlers of the rows.
    QCoro::Task<void> openPinChange();
    QCoro::Task<void> toggleLockOption(bool on);
    QCoro::Task<void> toggleLockOnLeave(bool on);
    QCoro::Task<void> pickAutoLockMinutes();
    QCoro::Task<void> setBiometricUnlock(bool on);
    QCoro::Task<void> setConfirmSensitive(bool on);
    QCoro::Task<void> sendPasswordReset(QString email);

protected:
    void setupContent() override;

private:
    QCoro::Task<void> start();
    QCoro::Task<void> switchGuarded(bool on, QString reason, QCoro::Task<void> (LocalLockController::*set)(bool));
    QString biometricName() const;

    QPointer<LocalLockController> m_controller;
    Account m_account;
    bool m_systemAuthAvailable = false;
    QString m_systemAuthLabel;
};
