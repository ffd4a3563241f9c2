#include "app/account/google_sign_in_browser.h"

#include "app/account/browser_opener.h"
#include "app/account/host_window_channel.h"
#include "app/account/loopback_redirect_server.h"
#include "app/account/pkce.h"
#include "app/service/config.h"
#include "platform/identity/identity_client.h"
#include "platform/identity/identity_error.h"
#include "platform/identity/identity_rest.h"

#include <QApplication>
#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace {

struct TokenReply
{
    QString idToken;
    QString accessToken;
};

QCoro::Task<TokenReply> exchangeCode(QString tokenUrl, QByteArray form, std::chrono::milliseconds limit)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(tokenUrl)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(int(limit.count()));
    std::unique_ptr<QNetworkReply> reply(co_await network.post(request, form));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw std::runtime_error("token endpoint unreachable: " + reply->errorString().toStdString());
    if (status.toInt() != 200)
        throw IdentityError(QStringLiteral("invalid-credential"),
                            QStringLiteral("The token endpoint answered %1.").arg(status.toInt()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("token endpoint reply is not a JSON object");
    const QJsonObject object = document.object();
    TokenReply tokens;
    tokens.idToken = object.value(QStringLiteral("id_token")).toString();
    tokens.accessToken = object.value(QStringLiteral("access_token")).toString();
    co_return tokens;
}

} // namespace

GoogleBrowserSignInOptions GoogleBrowserSignInOptions::fromConfig()
{
    GoogleBrowserSignInOptions options;
    options.clientId = config::oauthClientId();
    options.clientSecret = config::oauthClientSecret();
    options.authorizationUrl = config::oauthAuthorizationUrl();
    options.tokenUrl = config::oauthTokenUrl();
    options.bringWindowToFront = [] { ::bringWindowToFront(); };
    return options;
}

void raiseApplicationWindow()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow() && !candidate->parentWidget()) {
                window = candidate;
                break;
            }
        }
    }
    if (!window)
        return;
    window->showNormal();
    window->raise();
    window->activateWindow();
}

QUrl googleAuthorizationUrl(const QString &base, const QString &clientId, const QString &redirectUri,
                            const QString &challenge, const QString &state)
{
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("client_id"), clientId},
        {QStringLiteral("redirect_uri"), redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), QStringLiteral("openid email profile")},
        {QStringLiteral("code_challenge"), challenge},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), state},
        {QStringLiteral("prompt"), QStringLiteral("select_account")},
    };
    QByteArray query = IdentityRest::formEncode(fields);
    query.replace("%20", "+");
    QUrl url(base);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QCoro::Task<IdentityUser> signInWithGoogleBrowser(IdentityClient &identity, SignInPageTexts texts,
                                                  GoogleBrowserSignInOptions options)
{
    const QString verifier = randomUrlSafeToken(48);
    const QString challenge = codeChallengeS256(verifier);
    const QString state = randomUrlSafeToken(16);

    // Owned by this attempt; closed at once on every path.
    // deleteLater: the flow may end inside one of the server's own signals.
    struct CloseAndDelete
    {
        void operator()(LoopbackRedirectServer *server) const
        {
            server->close();
            server->deleteLater();
        }
    };
    const std::unique_ptr<LoopbackRedirectServer, CloseAndDelete> server(new LoopbackRedirectServer);

    if (!server->listen())
        throw std::runtime_error("the loopback server could not be started");
    const QString redirect = server->redirectUri();

    const QUrl authorization = googleAuthorizationUrl(options.authorizationUrl, options.clientId, redirect,
                                                      challenge, state);
    if (!openInSystemBrowser(authorization))
        throw IdentityError(QStringLiteral("web-context-canceled"), QStringLiteral("The browser could not be opened."));

    const std::optional<QString> code = co_await server->awaitRedirect(state, texts, options.idleLimit,
                                                                       options.bringWindowToFront);
    if (!code)
        throw IdentityError(QStringLiteral("canceled"), QStringLiteral("The browser sign-in was not completed."));

    const QByteArray form = IdentityRest::formEncode({
        {QStringLiteral("client_id"), options.clientId},
        {QStringLiteral("client_secret"), options.clientSecret},
        {QStringLiteral("code"), *code},
        {QStringLiteral("code_verifier"), verifier},
        {QStringLiteral("redirect_uri"), redirect},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
    });
    server->close();
    const TokenReply tokens = co_await exchangeCode(options.tokenUrl, form, options.tokenRequestLimit);
    IdentityUser user = co_await identity.signInWithCredential(IdpCredential::google(tokens.idToken, tokens.accessToken));
    co_return user;
}
