#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>

#include <optional>

class QLineEdit;

// The sign-in screen: continue with Google, or e-mail and password to sign
// in or to create an account, the forgotten-password mail, and the links to
// the terms and the privacy policy. It owns the state its actions change;
// a successful sign-in changes the identity client's user, and the sign-in
// gate then replaces the screen.
class SignInScreen : public Screen
{
    Q_OBJECT
public:
    explicit SignInScreen(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isCreatingAccount() const { return m_createAccount; }
    std::optional<QString> errorText() const { return m_error; }

    // The actions of the screen's buttons.
    QCoro::Task<> signInWithEmail();
    QCoro::Task<> sendPasswordReset();
    QCoro::Task<> signInWithGoogle();

protected:
    void setupContent() override;

private:
    void setBusy(bool busy, std::optional<QString> error);

    QLineEdit *m_email;
    QLineEdit *m_password;
    bool m_createAccount = false;
    bool m_busy = false;
    bool m_hidePassword = true;
    std::optional<QString> m_error;
};
