#include "tests/support/identity/fake_identity_client.h"

#include "platform/identity/identity_error.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace {

IdentityError failure(const char *serviceMessage)
{
    return IdentityError::fromServiceMessage(QString::fromLatin1(serviceMessage));
}

} // namespace

FakeIdentityClient::FakeIdentityClient(QObject *parent)
    : IdentityClient(parent)
{
}

IdentityUser FakeIdentityClient::addAccount(const QString &email, const QString &password,
                                            bool emailVerified)
{
    IdentityUser user;
    user.uid = QStringLiteral("uid-%1").arg(m_accounts.size() + 1);
    user.email = email;
    user.emailVerified = emailVerified;
    user.providerIds = {QStringLiteral("password")};
    user.creationTime = QDateTime::currentDateTimeUtc();
    m_accounts.insert(user.uid, {password, user});
    return user;
}

void FakeIdentityClient::setStoredSignIn(const QString &uid)
{
    m_storedUid = uid;
}

void FakeIdentityClient::setEmailVerified(const QString &uid, bool verified)
{
    if (m_accounts.contains(uid))
        m_accounts[uid].user.emailVerified = verified;
}

void FakeIdentityClient::failNextWith(const QString &code)
{
    m_failNext = code;
}

std::optional<IdentityUser> FakeIdentityClient::currentUser() const
{
    if (m_signedInUid.isEmpty())
        return std::nullopt;
    return m_accounts.value(m_signedInUid).user;
}

QCoro::Task<> FakeIdentityClient::answer(QString request)
{
    // The timer belongs to the fake: a fake that goes away takes its waiting
    // calls with it.
    QPointer<QTimer> timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->start(m_latency);
    co_await timer.data();
    timer->deleteLater();
    m_requests.append(request);
    if (!m_failNext.isEmpty()) {
        const QString code = std::exchange(m_failNext, QString());
        throw IdentityError(code, QStringLiteral("Failure asked for by the test."));
    }
}

const FakeIdentityClient::Account &FakeIdentityClient::signedInAccount() const
{
    if (m_signedInUid.isEmpty() || !m_accounts.contains(m_signedInUid))
        throw IdentityError(QStringLiteral("no-current-user"), QStringLiteral("Nobody is signed in."));
    return *m_accounts.constFind(m_signedInUid);
}

IdentityUser FakeIdentityClient::signIn(const QString &uid)
{
    m_signedInUid = uid;
    m_storedUid = m_storeAvailable ? uid : QString();
    m_phase = Phase::signedIn;
    const IdentityUser user = m_accounts.value(uid).user;
    Q_EMIT signedInUserChanged(user);
    if (!m_storeAvailable && !m_storeReported) {
        m_storeReported = true;
        Q_EMIT credentialStoreUnavailable(QStringLiteral("No credential store in this test."));
    }
    return user;
}

QString FakeIdentityClient::uidOf(const QString &email) const
{
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it) {
        if (it->user.email.compare(email, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

QCoro::Task<> FakeIdentityClient::restoreSignIn()
{
    co_await answer(QStringLiteral("restore"));
    if (m_phase != Phase::loading)
        co_return;
    if (!m_storedUid.isEmpty() && m_accounts.contains(m_storedUid)) {
        signIn(m_storedUid);
        co_return;
    }
    m_phase = Phase::signedOut;
    Q_EMIT signedInUserChanged(std::nullopt);
}

QCoro::Task<IdentityUser> FakeIdentityClient::signInWithEmailAndPassword(const QString &emailArg,
                                                                         const QString &passwordArg)
{
    // Copies: the caller's arguments may not outlive the first suspension.
    const QString email = emailArg;
    const QString password = passwordArg;
    co_await answer(QStringLiteral("signIn ") + email);
    if (!email.contains(QLatin1Char('@')))
        throw failure("INVALID_EMAIL");
    const QString uid = uidOf(email);
    if (uid.isEmpty())
        throw failure("EMAIL_NOT_FOUND");
    if (m_accounts.value(uid).password != password)
        throw failure("INVALID_PASSWORD");
    IdentityUser user = signIn(uid);
    co_return user;
}

QCoro::Task<IdentityUser> FakeIdentityClient::createUserWithEmailAndPassword(const QString &emailArg,
                                                                             const QString &passwordArg)
{
    const QString email = emailArg;
    const QString password = passwordArg;
    co_await answer(QStringLiteral("signUp ") + email);
    if (!email.contains(QLatin1Char('@')))
        throw failure("INVALID_EMAIL");
    if (!uidOf(email).isEmpty())
        throw failure("EMAIL_EXISTS");
    if (password.size() < 6)
        throw failure("WEAK_PASSWORD : Password should be at least 6 characters");
    IdentityUser user = signIn(addAccount(email, password).uid);
    co_return user;
}

QCoro::Task<IdentityUser> FakeIdentityClient::signInWithCredential(const IdpCredential &credential)
{
    const QString provider = credential.providerId;
    const bool hasToken = !credential.idToken.isEmpty() || !credential.accessToken.isEmpty();
    co_await answer(QStringLiteral("credential ") + provider);
    if (!hasToken)
        throw failure("INVALID_IDP_RESPONSE");
    IdentityUser account = addAccount(QStringLiteral("%1@%2").arg(m_accounts.size() + 1).arg(provider),
                                      QString(), true);
    m_accounts[account.uid].user.providerIds = {provider};
    IdentityUser user = signIn(account.uid);
    co_return user;
}

QCoro::Task<> FakeIdentityClient::sendEmailVerification()
{
    const QString email = currentUser() ? currentUser()->email : QString();
    co_await answer(QStringLiteral("verify ") + email);
    signedInAccount();
}

QCoro::Task<> FakeIdentityClient::sendPasswordResetEmail(const QString &emailArg)
{
    const QString email = emailArg;
    co_await answer(QStringLiteral("reset ") + email);
    if (uidOf(email).isEmpty())
        throw failure("EMAIL_NOT_FOUND");
}

QCoro::Task<IdentityUser> FakeIdentityClient::reload()
{
    co_await answer(QStringLiteral("lookup ") + m_signedInUid);
    IdentityUser user = signedInAccount().user;
    Q_EMIT signedInUserChanged(user);
    co_return user;
}

QCoro::Task<std::optional<QString>> FakeIdentityClient::currentIdentityToken()
{
    std::optional<QString> token;
    if (m_signedInUid.isEmpty())
        co_return token;
    const IdTokenResult result = co_await idTokenResult(false);
    token = result.token;
    co_return token;
}

QCoro::Task<IdTokenResult> FakeIdentityClient::idTokenResult(bool forceRefresh)
{
    co_await answer(QStringLiteral("%1 %2").arg(forceRefresh ? QStringLiteral("refresh") : QStringLiteral("token"),
                                                m_signedInUid));
    const IdentityUser user = signedInAccount().user;
    if (forceRefresh || m_tokenSerial == 0)
        ++m_tokenSerial;
    IdTokenResult result;
    result.token = QStringLiteral("fake-id-token-%1-%2").arg(user.uid).arg(m_tokenSerial);
    result.claims = {{QLatin1String("user_id"), user.uid},
                     {QLatin1String("email"), user.email},
                     {QLatin1String("email_verified"), user.emailVerified}};
    result.expirationTime = QDateTime::currentDateTimeUtc().addSecs(3600);
    result.signInProvider = user.providerIds.value(0);
    co_return result;
}

QCoro::Task<> FakeIdentityClient::deleteUser()
{
    co_await answer(QStringLiteral("delete ") + m_signedInUid);
    const QString uid = signedInAccount().user.uid;
    m_accounts.remove(uid);
    co_await signOut();
}

QCoro::Task<> FakeIdentityClient::signOut()
{
    m_requests.append(QStringLiteral("signOut"));
    const bool changed = m_phase != Phase::signedOut;
    m_signedInUid.clear();
    m_storedUid.clear();
    m_phase = Phase::signedOut;
    if (changed)
        Q_EMIT signedInUserChanged(std::nullopt);
    co_return;
}
