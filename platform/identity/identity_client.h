#pragma once

#include "platform/identity/id_token_result.h"
#include "platform/identity/identity_user.h"
#include "platform/identity/idp_credential.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

// The cloud identity client: e-mail and provider sign-in, the signed-in user
// and their ID token. Every failure of the service arrives as IdentityError.
// The signed-in user is announced by signedInUserChanged (the user, or none)
// on every change; phase() is loading until the stored sign-in has been
// restored (restoreSignIn) or found absent.
class IdentityClient : public QObject
{
    Q_OBJECT
public:
    enum class Phase { loading, signedOut, signedIn };
    Q_ENUM(Phase)

    using QObject::QObject;

    virtual Phase phase() const = 0;
    virtual std::optional<IdentityUser> currentUser() const = 0;

    // Reads the sign-in kept in the credential store, refreshes its token when
    // needed and announces the user (or none). Never fails.
    virtual QCoro::Task<> restoreSignIn() = 0;

    virtual QCoro::Task<IdentityUser> signInWithEmailAndPassword(const QString &email,
                                                                 const QString &password) = 0;
    virtual QCoro::Task<IdentityUser> createUserWithEmailAndPassword(const QString &email,
                                                                     const QString &password) = 0;
    virtual QCoro::Task<IdentityUser> signInWithCredential(const IdpCredential &credential) = 0;

    // Out-of-band e-mails: verification of the signed-in user's address, and a
    // password reset for any address.
    virtual QCoro::Task<> sendEmailVerification() = 0;
    virtual QCoro::Task<> sendPasswordResetEmail(const QString &email) = 0;

    // Reads the signed-in user anew from the service.
    virtual QCoro::Task<IdentityUser> reload() = 0;

    // The signed-in user's ID token, refreshed only when it has expired or is
    // about to; none when nobody is signed in.
    virtual QCoro::Task<std::optional<QString>> currentIdentityToken() = 0;
    // The same with its claims; forceRefresh asks the service for a new token.
    virtual QCoro::Task<IdTokenResult> idTokenResult(bool forceRefresh) = 0;

    // Deletes the signed-in account at the service, then signs out.
    virtual QCoro::Task<> deleteUser() = 0;
    // Forgets the sign-in here and in the credential store.
    virtual QCoro::Task<> signOut() = 0;

    // False once the OS credential store failed to answer: the sign-in then
    // lasts only as long as the program runs.
    virtual bool credentialStoreAvailable() const = 0;

Q_SIGNALS:
    void signedInUserChanged(const std::optional<IdentityUser> &user);
    // Emitted once per client, the first time the credential store fails.
    void credentialStoreUnavailable(const QString &reason);
};
