#pragma once

#include "platform/identity/identity_client.h"

#include <QHash>
#include <QStringList>

#include <chrono>

// An identity client without a service, for screen tests: it knows the
// accounts it is given, answers like the identity service (the same error
// codes), records what reached it, and can be told to fail the next call
// with any code. Every call answers after `latency` on the event loop, so a
// screen's busy state can be seen.
class FakeIdentityClient final : public IdentityClient
{
    Q_OBJECT
public:
    explicit FakeIdentityClient(QObject *parent = nullptr);

    IdentityUser addAccount(const QString &email, const QString &password, bool emailVerified = false);
    // What restoreSignIn finds in the credential store: the uid of an added
    // account, or empty for nobody.
    void setStoredSignIn(const QString &uid);
    void setEmailVerified(const QString &uid, bool verified);
    // The next call fails with this code instead of running.
    void failNextWith(const QString &code);
    void setLatency(std::chrono::milliseconds latency) { m_latency = latency; }
    // false: the next sign-in reports the credential store unavailable.
    void setCredentialStoreAvailable(bool available) { m_storeAvailable = available; }

    // Calls that reached the fake service, e.g. "signIn a@example.com",
    // "signUp ...", "verify ...", "reset ...", "credential google.com",
    // "lookup <uid>", "refresh <uid>", "delete <uid>", "signOut".
    QStringList requests() const { return m_requests; }

    Phase phase() const override { return m_phase; }
    std::optional<IdentityUser> currentUser() const override;
    QCoro::Task<> restoreSignIn() override;
    QCoro::Task<IdentityUser> signInWithEmailAndPassword(const QString &email,
                                                         const QString &password) override;
    QCoro::Task<IdentityUser> createUserWithEmailAndPassword(const QString &email,
                                                             const QString &password) override;
    QCoro::Task<IdentityUser> signInWithCredential(const IdpCredential &credential) override;
    QCoro::Task<> sendEmailVerification() override;
    QCoro::Task<> sendPasswordResetEmail(const QString &email) override;
    QCoro::Task<IdentityUser> reload() override;
    QCoro::Task<std::optional<QString>> currentIdentityToken() override;
    QCoro::Task<IdTokenResult> idTokenResult(bool forceRefresh) override;
    QCoro::Task<> deleteUser() override;
    QCoro::Task<> signOut() override;
    bool credentialStoreAvailable() const override { return m_storeAvailable; }

private:
    struct Account
    {
        QString password;
        IdentityUser user;
    };

    QCoro::Task<> answer(QString request);
    const Account &signedInAccount() const;
    IdentityUser signIn(const QString &uid);
    QString uidOf(const QString &email) const;

    QHash<QString, Account> m_accounts; // by uid
    QString m_storedUid;
    QString m_signedInUid;
    int m_tokenSerial = 0;
    QString m_failNext;
    std::chrono::milliseconds m_latency{0};
    bool m_storeAvailable = true;
    bool m_storeReported = false;
    Phase m_phase = Phase::loading;
    QStringList m_requests;
};
