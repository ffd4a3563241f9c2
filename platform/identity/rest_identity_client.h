#pragma once

#include "platform/identity/identity_client.h"
#include "platform/identity/identity_options.h"

#include <QDateTime>

#include <exception>

class CredentialStore;
class IdentityRest;
class QJsonObject;

// The identity client over the identity service's published REST protocol.
// The sign-in (tokens and the account record) is kept in the OS credential
// store; where that store does not answer, the sign-in lasts for the running
// program only and credentialStoreUnavailable is emitted once. Requests,
// store jobs and timers belong to the client: destroying it abandons the
// calls in flight (their tasks never finish and touch nothing).
class RestIdentityClient final : public IdentityClient
{
    Q_OBJECT
public:
    // A token this close to its expiry is refreshed before it is handed out.
    static constexpr int kRefreshMarginSeconds = 300;

    explicit RestIdentityClient(IdentityOptions options, QObject *parent = nullptr);
    ~RestIdentityClient() override;

    Phase phase() const override { return m_phase; }
    std::optional<IdentityUser> currentUser() const override { return m_user; }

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

Q_SIGNALS:
    // Internal wake-ups for callers that wait on a refresh or a store write
    // another caller started.
    void refreshSettled();
    void persistSettled();

private:
    struct Session
    {
        QString uid;
        QString idToken;
        QString refreshToken;
        QDateTime expiresAt;
    };

    QCoro::Task<IdentityUser> passwordSignIn(QString method, QString email, QString password);
    QCoro::Task<IdentityUser> completeSignIn(QJsonObject reply);
    QCoro::Task<IdentityUser> lookupUser(QString idToken);
    QCoro::Task<> ensureFreshToken(bool force);
    QCoro::Task<> runRefresh();
    QCoro::Task<> persist();
    const Session &requireSession() const;
    void setPhase(Phase phase, std::optional<IdentityUser> user);
    void forgetSession();
    void noteStoreUnavailable(const QString &reason);
    QByteArray storedForm() const;
    QDateTime now() const;

    IdentityOptions m_options;
    IdentityRest *m_rest;
    CredentialStore *m_store;
    Phase m_phase = Phase::loading;
    std::optional<Session> m_session;
    std::optional<IdentityUser> m_user;
    // Bumped on every sign-in and sign-out, so that work begun for one
    // sign-in never writes its results into the next.
    quint64 m_generation = 0;
    bool m_refreshing = false;
    std::exception_ptr m_refreshError;
    bool m_persisting = false;
    bool m_persistWanted = false;
    bool m_storeAvailable = true;
};
