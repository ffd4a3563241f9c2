#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QList>
#include <QString>

#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

// The identity service's REST protocol: Identity Toolkit v1 calls
// ("accounts:signInWithPassword", ...) and the Secure Token refresh. Replies
// are JSON objects; failures are thrown as IdentityError.
class IdentityRest : public QObject
{
    Q_OBJECT
public:
    IdentityRest(QString apiKey, QString identityBaseUrl, QString secureTokenBaseUrl,
                 int timeoutMs, QObject *parent = nullptr);

    // POST <identity base>/<method>?key=... with a JSON body.
    QCoro::Task<QJsonObject> call(const QString &method, const QJsonObject &body);

    // POST <secure-token base>/token with grant_type=refresh_token.
    QCoro::Task<QJsonObject> refresh(const QString &refreshToken);

    // application/x-www-form-urlencoded text of the pairs, every reserved
    // character ("+", "=", "&", "/", ...) percent-encoded.
    static QByteArray formEncode(const QList<std::pair<QString, QString>> &fields);

private:
    QCoro::Task<QJsonObject> send(QNetworkRequest request, QByteArray body, QString what);

    QNetworkAccessManager *m_network;
    QString m_apiKey;
    QString m_identityBaseUrl;
    QString m_secureTokenBaseUrl;
    int m_timeoutMs;
};
