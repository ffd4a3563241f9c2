#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <memory>

class QHttpServer;

// Google's OAuth endpoints on 127.0.0.1 for tests. The authorisation
// endpoint answers as Google would after the parent chose an account: a
// redirect to the given redirect_uri with a code and the state (or with
// error=access_denied). Tests act as the browser and follow it. The token
// endpoint hands out tokens only for a known, unused code whose verifier
// matches the S256 challenge, for the same client and redirect address.
// The ID token is an unsigned JSON object, which the identity emulator
// accepts as Google's.
class OAuthDouble : public QObject
{
    Q_OBJECT
public:
    enum class Consent { grant, deny, wrongState };

    OAuthDouble(QString clientId, QString clientSecret, QObject *parent = nullptr);
    ~OAuthDouble() override;

    bool listen();
    QString authorizationUrl() const; // http://127.0.0.1:<port>/o/oauth2/v2/auth
    QString tokenUrl() const;         // http://127.0.0.1:<port>/token

    // What the next authorisation request does, and for which Google account.
    void setConsent(Consent consent) { m_consent = consent; }
    void setAccount(const QString &email) { m_email = email; }

    // Query of the last authorisation request; bodies of token requests.
    QUrlQuery lastAuthorization() const { return m_lastAuthorization; }
    QList<QUrlQuery> tokenRequests() const { return m_tokenRequests; }
    // Why the last token request was refused (empty when it was not).
    QString lastRefusal() const { return m_lastRefusal; }
    int tokensIssued() const { return m_tokensIssued; }

private:
    struct Grant
    {
        QString challenge;
        QString redirectUri;
        bool used = false;
    };

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QString m_clientId;
    QString m_clientSecret;
    QString m_email = QStringLiteral("google-parent@example.com");
    Consent m_consent = Consent::grant;
    QHash<QString, Grant> m_grants; // by code
    QUrlQuery m_lastAuthorization;
    QList<QUrlQuery> m_tokenRequests;
    QString m_lastRefusal;
    int m_tokensIssued = 0;
    int m_serial = 0;
};
