#pragma once

#include "platform/identity/identity_options.h"
#include "tests/support/identity/identity_emulator.h"

#include <QString>

#include <memory>

class FamilyServiceDouble;
class FamilyTlsFixture;
class QWidget;
class RestIdentityClient;
class SignInGate;
class SignInScreen;

// The identity emulator for the account tests: the configuration points at
// it, every client keeps its sign-in under its own credential key.
class SignInFixture
{
public:
    // False with the reason when the emulator cannot start.
    SignInFixture();
    ~SignInFixture();
    // Starts the emulator (and the family double), in English.
    enum Services { identityOnly, withFamily };
    bool start(QString *error, Services services = identityOnly);
    void stop();

    IdentityOptions options(const QString &credentialKey) const;
    // A fresh address on every call.
    static QString uniqueEmail(const QString &tag);
    // Creates an account at the emulator; false when it refused.
    bool createAccount(const QString &email, const QString &password) const;
    // Confirms the address with the verification code the emulator "sent".
    bool confirmEmail(const QString &email) const;
    // An account whose address is already confirmed.
    bool createVerifiedAccount(const QString &email, const QString &password) const;

    IdentityEmulator emulator;
    // The family-service double over TLS with its own CA; the configuration
    // points at it.
    std::unique_ptr<FamilyTlsFixture> familyTls;
    std::unique_ptr<FamilyServiceDouble> family;
};

// A sign-in gate on its own identity client, shown and waiting on the
// sign-in screen; the client is the application's default one meanwhile.
struct SignInRig
{
    SignInRig();
    ~SignInRig();
    // False when the sign-in screen did not appear.
    bool start(const IdentityOptions &options);
    // Signs out when needed and drops the gate and the client.
    void stop();
    SignInScreen *screen() const;

    std::unique_ptr<RestIdentityClient> identity;
    std::unique_ptr<SignInGate> gate;
};

// Types into the sign-in screen's fields and presses its submit button.
void submitSignIn(SignInScreen *screen, const QString &email, const QString &password);
// The error line of the sign-in screen, or none.
QString signInErrorLine(QWidget *screen);
