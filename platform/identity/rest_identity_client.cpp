#include "platform/identity/rest_identity_client.h"

#include "platform/identity/signal_wait.h"

#include "platform/identity/credential_store.h"
#include "platform/identity/identity_error.h"
#include "platform/identity/identity_log.h"
#include "platform/identity/identity_rest.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

IdentityError noCurrentUser()
{
    return {QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in.")};
}

IdentityError clientClosed()
{
    return {QStringLiteral("internal-error"), QStringLiteral("The identity client was closed.")};
}

// Refresh failures after which the stored sign-in can never work again.
bool endsSignIn(const QString &code)
{
    return code == QLatin1String("user-token-expired") || code == QLatin1String("invalid-user-token")
        || code == QLatin1String("user-disabled");
}

QJsonObject idTokenBody(const QString &idToken)
{
    return {{QLatin1String("idToken"), idToken}};
}

int expiresInSeconds(const QJsonValue &value)
{
    const int seconds = value.isDouble() ? value.toInt() : value.toString().toInt();
    return seconds > 0 ? seconds : 3600;
}

} // namespace

RestIdentityClient::RestIdentityClient(IdentityOptions options, QObject *parent)
    : IdentityClient(parent)
    , m_options(std::move(options))
    , m_rest(new IdentityRest(m_options.apiKey, m_options.identityBaseUrl,
                              m_options.secureTokenBaseUrl, m_options.requestTimeoutMs, this))
    , m_store(new CredentialStore(m_options.credentialService, m_options.credentialKey, this))
{
}

RestIdentityClient::~RestIdentityClient() = default;

QDateTime RestIdentityClient::now() const
{
    return m_options.clock();
}

const RestIdentityClient::Session &RestIdentityClient::requireSession() const
{
    if (!m_session)
        throw noCurrentUser();
    return *m_session;
}

void RestIdentityClient::setPhase(Phase phase, std::optional<IdentityUser> user)
{
    const bool changed = phase != m_phase || user != m_user;
    m_phase = phase;
    m_user = std::move(user);
    if (changed)
        Q_EMIT signedInUserChanged(m_user);
}

void RestIdentityClient::forgetSession()
{
    ++m_generation;
    m_session.reset();
    setPhase(Phase::signedOut, std::nullopt);
}

void RestIdentityClient::noteStoreUnavailable(const QString &reason)
{
    if (!m_storeAvailable)
        return;
    m_storeAvailable = false;
    qCWarning(lcIdentity) << "credential store unavailable; the sign-in lasts only for this session:"
                          << reason;
    Q_EMIT credentialStoreUnavailable(reason);
}

QByteArray RestIdentityClient::storedForm() const
{
    const QJsonObject json{
        {QLatin1String("version"), 1},
        {QLatin1String("uid"), m_session->uid},
        {QLatin1String("idToken"), m_session->idToken},
        {QLatin1String("refreshToken"), m_session->refreshToken},
        {QLatin1String("expiresAt"), QString::number(m_session->expiresAt.toMSecsSinceEpoch())},
        {QLatin1String("user"), m_user ? m_user->toJson() : QJsonObject()},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

QCoro::Task<> RestIdentityClient::persist()
{
    // One writer at a time; whoever comes while it runs only asks for one
    // more round, so the store always ends with the latest state.
    m_persistWanted = true;
    if (m_persisting) {
        SignalWait settled(this, &RestIdentityClient::persistSettled);
        co_await settled;
        co_return;
    }
    QPointer<RestIdentityClient> self(this);
    m_persisting = true;
    while (m_persistWanted) {
        m_persistWanted = false;
        const bool keep = m_session && m_user;
        CredentialStore::Result result;
        if (keep)
            result = co_await m_store->write(storedForm());
        else
            result = co_await m_store->remove();
        if (!self)
            co_return;
        if (result.status == CredentialStore::Status::unavailable)
            noteStoreUnavailable(result.errorString);
        else
            qCDebug(lcIdentity) << (keep ? "sign-in stored" : "stored sign-in removed");
    }
    m_persisting = false;
    Q_EMIT persistSettled();
}

QCoro::Task<> RestIdentityClient::restoreSignIn()
{
    QPointer<RestIdentityClient> self(this);
    const quint64 generation = m_generation;
    const CredentialStore::Result stored = co_await m_store->read();
    if (!self || generation != m_generation || m_phase != Phase::loading)
        co_return; // a sign-in or sign-out came first and holds

    if (stored.status == CredentialStore::Status::unavailable)
        noteStoreUnavailable(stored.errorString);
    const QJsonObject json = QJsonDocument::fromJson(stored.data).object();
    Session session{json.value(QLatin1String("uid")).toString(),
                    json.value(QLatin1String("idToken")).toString(),
                    json.value(QLatin1String("refreshToken")).toString(),
                    QDateTime::fromMSecsSinceEpoch(
                        json.value(QLatin1String("expiresAt")).toString().toLongLong(), Qt::UTC)};
    const IdentityUser storedUser = IdentityUser::fromLookupJson(json.value(QLatin1String("user")).toObject());
    if (stored.status != CredentialStore::Status::ok || session.refreshToken.isEmpty()
        || storedUser.uid.isEmpty()) {
        qCInfo(lcIdentity) << "no stored sign-in";
        setPhase(Phase::signedOut, std::nullopt);
        co_return;
    }

    m_session = session;
    m_user = storedUser;
    std::optional<IdentityUser> fresh;
    std::exception_ptr failure;
    bool tokenRefused = false;
    try {
        co_await ensureFreshToken(false);
        if (self && m_session)
            fresh = co_await lookupUser(m_session->idToken);
    } catch (const IdentityError &error) {
        tokenRefused = error.code() == QLatin1String("user-token-expired");
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // A stored ID token issued before the service last took the account in
    // anew is refused while the refresh token still holds: one forced
    // refresh decides. A revoked sign-in fails the refresh as well.
    if (tokenRefused && self && generation == m_generation && m_session) {
        failure = nullptr;
        try {
            co_await ensureFreshToken(true);
            if (self && m_session)
                fresh = co_await lookupUser(m_session->idToken);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self || generation != m_generation)
        co_return;

    if (failure) {
        QString code;
        try {
            std::rethrow_exception(failure);
        } catch (const IdentityError &error) {
            code = error.code();
        } catch (...) {
        }
        if (!endsSignIn(code) && m_session) {
            // Offline start or a passing fault of the service: keep the stored
            // account; its token is refreshed once the service answers.
            qCInfo(lcIdentity) << "stored sign-in kept without the service's confirmation:" << code;
            setPhase(Phase::signedIn, storedUser);
            co_return;
        }
        qCInfo(lcIdentity) << "stored sign-in refused:" << code;
        forgetSession();
        co_await persist();
        co_return;
    }
    if (!m_session) { // the refresh found the sign-in ended
        setPhase(Phase::signedOut, std::nullopt);
        co_return;
    }
    qCInfo(lcIdentity) << "stored sign-in restored";
    setPhase(Phase::signedIn, fresh);
    co_await persist();
}

QCoro::Task<IdentityUser> RestIdentityClient::signInWithEmailAndPassword(const QString &email,
                                                                         const QString &password)
{
    qCInfo(lcIdentity) << "sign-in with e-mail and password";
    return passwordSignIn(QStringLiteral("accounts:signInWithPassword"), email, password);
}

QCoro::Task<IdentityUser> RestIdentityClient::createUserWithEmailAndPassword(const QString &email,
                                                                             const QString &password)
{
    qCInfo(lcIdentity) << "account creation with e-mail and password";
    return passwordSignIn(QStringLiteral("accounts:signUp"), email, password);
}

QCoro::Task<IdentityUser> RestIdentityClient::passwordSignIn(QString method, QString email,
                                                             QString password)
{
    const QJsonObject body{{QLatin1String("email"), email},
                           {QLatin1String("password"), password},
                           {QLatin1String("returnSecureToken"), true}};
    QJsonObject reply = co_await m_rest->call(method, body);
    co_return co_await completeSignIn(std::move(reply));
}

QCoro::Task<IdentityUser> RestIdentityClient::signInWithCredential(const IdpCredential &credential)
{
    qCInfo(lcIdentity) << "sign-in with provider" << credential.providerId;
    QList<std::pair<QString, QString>> fields;
    if (!credential.idToken.isEmpty())
        fields.append({QStringLiteral("id_token"), credential.idToken});
    if (!credential.accessToken.isEmpty())
        fields.append({QStringLiteral("access_token"), credential.accessToken});
    if (fields.isEmpty())
        throw IdentityError(QStringLiteral("invalid-credential"),
                            QStringLiteral("The sign-in provider gave no token."));
    fields.append({QStringLiteral("providerId"), credential.providerId});

    QJsonObject body;
    body.insert(QLatin1String("postBody"), QString::fromLatin1(IdentityRest::formEncode(fields)));
    body.insert(QLatin1String("requestUri"), QStringLiteral("http://localhost"));
    body.insert(QLatin1String("returnSecureToken"), true);
    body.insert(QLatin1String("returnIdpCredential"), true);
    QJsonObject reply = co_await m_rest->call(QStringLiteral("accounts:signInWithIdp"), body);
    if (reply.value(QLatin1String("needConfirmation")).toBool())
        throw IdentityError::fromServiceMessage(QStringLiteral("NEED_CONFIRMATION"));
    const QString refusal = reply.value(QLatin1String("errorMessage")).toString();
    if (!refusal.isEmpty())
        throw IdentityError::fromServiceMessage(refusal);
    co_return co_await completeSignIn(std::move(reply));
}

QCoro::Task<IdentityUser> RestIdentityClient::completeSignIn(QJsonObject reply)
{
    QPointer<RestIdentityClient> self(this);
    Session session{reply.value(QLatin1String("localId")).toString(),
                    reply.value(QLatin1String("idToken")).toString(),
                    reply.value(QLatin1String("refreshToken")).toString(),
                    now().addSecs(expiresInSeconds(reply.value(QLatin1String("expiresIn"))))};
    if (session.idToken.isEmpty() || session.refreshToken.isEmpty())
        throw IdentityError(QStringLiteral("internal-error"),
                            QStringLiteral("The identity service gave no token."));
    IdentityUser user = co_await lookupUser(session.idToken);
    if (!self)
        throw clientClosed();

    ++m_generation;
    m_session = std::move(session);
    qCInfo(lcIdentity) << "signed in";
    setPhase(Phase::signedIn, user);
    co_await persist();
    co_return user;
}

QCoro::Task<IdentityUser> RestIdentityClient::lookupUser(QString idToken)
{
    const QJsonObject body = idTokenBody(idToken);
    const QJsonObject reply = co_await m_rest->call(QStringLiteral("accounts:lookup"), body);
    const QJsonArray users = reply.value(QLatin1String("users")).toArray();
    if (users.isEmpty() || !users.first().isObject())
        throw IdentityError::fromServiceMessage(QStringLiteral("USER_NOT_FOUND"));
    co_return IdentityUser::fromLookupJson(users.first().toObject());
}

QCoro::Task<> RestIdentityClient::ensureFreshToken(bool force)
{
    QPointer<RestIdentityClient> self(this);
    const Session &session = requireSession();
    if (!force && session.expiresAt.secsTo(now()) < -kRefreshMarginSeconds)
        co_return;
    if (!m_refreshing) {
        co_await runRefresh();
        co_return;
    }
    // Another caller's refresh is running: its outcome is ours.
    SignalWait settled(this, &RestIdentityClient::refreshSettled);
    co_await settled;
    if (!self)
        throw clientClosed();
    if (m_refreshError)
        std::rethrow_exception(m_refreshError);
    requireSession();
}

QCoro::Task<> RestIdentityClient::runRefresh()
{
    QPointer<RestIdentityClient> self(this);
    const quint64 generation = m_generation;
    m_refreshing = true;
    m_refreshError = nullptr;
    qCDebug(lcIdentity) << "refreshing the ID token";

    QJsonObject reply;
    std::exception_ptr failure;
    try {
        reply = co_await m_rest->refresh(m_session->refreshToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw clientClosed();
    m_refreshing = false;
    m_refreshError = failure;

    bool signInEnded = false;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const IdentityError &error) {
            signInEnded = endsSignIn(error.code());
        } catch (...) {
        }
    }
    if (generation == m_generation && m_session) {
        if (signInEnded) {
            qCInfo(lcIdentity) << "the sign-in is no longer valid; signing out";
            forgetSession();
        } else if (!failure) {
            m_session->idToken = reply.value(QLatin1String("id_token")).toString();
            const QString rotated = reply.value(QLatin1String("refresh_token")).toString();
            if (!rotated.isEmpty())
                m_session->refreshToken = rotated;
            m_session->expiresAt = now().addSecs(expiresInSeconds(reply.value(QLatin1String("expires_in"))));
            qCDebug(lcIdentity) << "ID token refreshed";
        }
    }
    Q_EMIT refreshSettled();
    if (generation == m_generation || signInEnded)
        co_await persist();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> RestIdentityClient::sendEmailVerification()
{
    co_await ensureFreshToken(false);
    qCInfo(lcIdentity) << "sending the verification e-mail";
    QJsonObject body = idTokenBody(requireSession().idToken);
    body.insert(QLatin1String("requestType"), QStringLiteral("VERIFY_EMAIL"));
    co_await m_rest->call(QStringLiteral("accounts:sendOobCode"), body);
}

QCoro::Task<> RestIdentityClient::sendPasswordResetEmail(const QString &email)
{
    qCInfo(lcIdentity) << "sending a password-reset e-mail";
    QJsonObject body;
    body.insert(QLatin1String("requestType"), QStringLiteral("PASSWORD_RESET"));
    body.insert(QLatin1String("email"), email);
    co_await m_rest->call(QStringLiteral("accounts:sendOobCode"), body);
}

QCoro::Task<IdentityUser> RestIdentityClient::reload()
{
    QPointer<RestIdentityClient> self(this);
    co_await ensureFreshToken(false);
    const quint64 generation = m_generation;
    IdentityUser user = co_await lookupUser(requireSession().idToken);
    if (!self)
        throw clientClosed();
    if (generation == m_generation && m_session && user != m_user) {
        setPhase(Phase::signedIn, user);
        co_await persist();
    }
    co_return user;
}

QCoro::Task<std::optional<QString>> RestIdentityClient::currentIdentityToken()
{
    // (The result is built in a named local: GCC 12 loses a co_return value
    // that needs a conversion after the coroutine has been suspended.)
    std::optional<QString> token;
    if (m_session)
        co_await ensureFreshToken(false);
    if (m_session)
        token = m_session->idToken;
    co_return token;
}

QCoro::Task<IdTokenResult> RestIdentityClient::idTokenResult(bool forceRefresh)
{
    co_await ensureFreshToken(forceRefresh);
    const Session &session = requireSession();
    IdTokenResult result{session.idToken, IdTokenResult::decodeClaims(session.idToken),
                         session.expiresAt, {}};
    result.signInProvider = result.claims.value(QLatin1String("firebase"))
                                .toObject()
                                .value(QLatin1String("sign_in_provider"))
                                .toString();
    co_return result;
}

QCoro::Task<> RestIdentityClient::deleteUser()
{
    QPointer<RestIdentityClient> self(this);
    co_await ensureFreshToken(false);
    const quint64 generation = m_generation;
    qCInfo(lcIdentity) << "deleting the account";
    const QJsonObject body = idTokenBody(requireSession().idToken);
    co_await m_rest->call(QStringLiteral("accounts:delete"), body);
    if (!self)
        throw clientClosed();
    if (generation == m_generation)
        co_await signOut();
}

QCoro::Task<> RestIdentityClient::signOut()
{
    qCInfo(lcIdentity) << "signing out";
    forgetSession();
    co_await persist();
}
