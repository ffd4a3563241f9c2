#include "app/service/service_http_client.h"

#include "app/service/pinned_trust_store.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_failure.h"
#include "app/service/service_url.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

#include <qcoro/qcoronetworkreply.h>

namespace {

// Errors QNetworkAccessManager reports for a reply that did arrive in full
// but carries an unsuccessful HTTP status; every other error means the
// transport failed.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code >= 201 && code <= 299) || code == QNetworkReply::ProtocolInvalidOperationError
        || (code >= 401 && code <= 499);
}

ServiceFailure::Kind transportFailureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError: return ServiceFailure::Kind::untrusted;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return ServiceFailure::Kind::timeout;
    default: return ServiceFailure::Kind::offline;
    }
}

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};

} // namespace

ServiceHttpClient::ServiceHttpClient(QSslConfiguration ssl, bool pinned)
    : mSsl(std::move(ssl)), mPinned(pinned), mReplyLimit(qint64(kRealtimeProtocolLimit)), mNetwork(std::make_unique<QNetworkAccessManager>())
{
    mNetwork->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ServiceHttpClient::~ServiceHttpClient() = default;

void ServiceHttpClient::configureSocket(QWebSocket &socket) const
{
    socket.setSslConfiguration(mSsl);
}

QCoro::Task<HttpReply> ServiceHttpClient::send(QByteArray method, QUrl url,
                                               QList<QPair<QByteArray, QByteArray>> headers, QByteArray body)
{
    // Keeps the network manager alive while the reply is awaited.
    const auto self = shared_from_this();

    QNetworkRequest request(url);
    request.setSslConfiguration(mSsl);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(mNetwork->sendCustomRequest(request, method, body));
    // A reply announced or arriving beyond the limit is cut off at once, so
    // it never sits whole in memory.
    const qint64 limit = mReplyLimit;
    const auto tooLarge = std::make_shared<bool>(false);
    QNetworkReply *raw = reply.get();
    auto cutOff = [raw, limit, tooLarge](qint64 bytes) {
        if (bytes > limit && !*tooLarge) {
            *tooLarge = true;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, cutOff] {
        cutOff(raw->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [cutOff](qint64 received, qint64) { cutOff(received); });
    mReplies.append(raw);
    co_await qCoro(raw).waitForFinished();
    raw->disconnect();
    self->mReplies.removeAll(raw);
    self->mReplies.removeAll(nullptr);

    const QString described = QString::fromLatin1(method) + QLatin1Char(' ') + url.path();
    const ServiceFailure overLimit =
        ServiceFailure::badReply(QStringLiteral("%1: the reply is larger than %2 bytes").arg(described).arg(limit));
    if (*tooLarge)
        throw overLimit;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && !isHttpStatusError(error)))
        throw ServiceFailure(transportFailureKind(error), described + QStringLiteral(": ") + reply->errorString());

    HttpReply result;
    result.status = status.toInt();
    result.headers = reply->rawHeaderPairs();
    result.body = reply->readAll();
    if (result.body.size() > limit)
        throw overLimit;
    co_return result;
}

void ServiceHttpClient::abortAll()
{
    const auto replies = std::exchange(mReplies, {});
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply)
            reply->abort();
    }
}

qsizetype ServiceHttpClient::inFlight() const
{
    qsizetype n = 0;
    for (const QPointer<QNetworkReply> &reply : mReplies)
        n += reply && reply->isRunning() ? 1 : 0;
    return n;
}

std::shared_ptr<ServiceHttpClient> createServiceHttpClient(const QUrl &url)
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const bool pinned = isPinnedServiceUrl(url);
    if (pinned) {
        // Replacing the CA list also turns off Qt's on-demand loading of
        // the system roots, so only the pinned root is trusted.
        ssl.setCaCertificates(pinnedTrustStore());
    }
    return std::make_shared<ServiceHttpClient>(std::move(ssl), pinned);
}
