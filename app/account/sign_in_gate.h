#pragma once

#include "app/kit/screen.h"
#include "platform/identity/identity_user.h"

#include <QPointer>

#include <optional>

class IdentityClient;

// The root's first screen. It follows the identity client's signed-in
// user: the logo while the stored sign-in is being restored, the sign-in
// screen when nobody is signed in, else the e-mail verification gate of
// that user around the user's signed-in frame. A different user gets a new
// gate and frame; signing out drops them with everything they own, the
// layers they opened over the gate included. When
// the credential store does not answer, it says once that the sign-in
// lasts only for this session.
class SignInGate : public Screen
{
    Q_OBJECT
public:
    explicit SignInGate(IdentityClient &identity, QWidget *parent = nullptr);

    // The page shown now: the loading page, the SignInScreen or the
    // EmailVerificationGate.
    QWidget *page() const { return m_page; }

protected:
    void setupContent() override;

private:
    void follow(const std::optional<IdentityUser> &user);
    void showPage(QWidget *page);

    IdentityClient &m_identity;
    QPointer<QWidget> m_page;
    std::optional<QString> m_shownUser; // none: the sign-in screen or the loading page
};

// The gate for the root application, on the default identity client.
Screen *createSignInGate();
