#pragma once

#include "app/kit/screen.h"
#include "platform/identity/identity_user.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// Holds a freshly signed-in parent until the e-mail address is confirmed:
// "I have confirmed" checks again, "resend" sends another mail, and the
// parent can sign out to use another address.
class EmailVerificationScreen : public Screen
{
    Q_OBJECT
public:
    EmailVerificationScreen(IdentityUser user, std::function<void()> onVerified, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    std::optional<QString> statusText() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }

    QCoro::Task<> confirmEmailVerified();
    QCoro::Task<> resendVerificationEmail();

protected:
    void setupContent() override;

private:
    // Busy while `action` runs; an identity error becomes the status line.
    QCoro::Task<> runVerificationAction(QCoro::Task<> (EmailVerificationScreen::*action)());
    QCoro::Task<> confirmStep();
    QCoro::Task<> resendStep();

    IdentityUser m_user;
    std::function<void()> m_onVerified;
    bool m_busy = false;
    std::optional<QString> m_status;
    bool m_statusIsError = false;
};
