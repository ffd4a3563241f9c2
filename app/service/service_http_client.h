#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QWebSocket;

// One complete HTTP reply as read from the wire.
struct HttpReply {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// The HTTP transport to the family service: a network access manager whose
// TLS connections use one fixed configuration, either the pinned trust store
// or the platform's default trust. WebSockets to the service take the same
// configuration through configureSocket().
class ServiceHttpClient : public std::enable_shared_from_this<ServiceHttpClient> {
public:
    ServiceHttpClient(QSslConfiguration ssl, bool pinned);
    ~ServiceHttpClient();
    ServiceHttpClient(const ServiceHttpClient &) = delete;
    ServiceHttpClient &operator=(const ServiceHttpClient &) = delete;

    bool isPinned() const { return mPinned; }
    const QSslConfiguration &sslConfiguration() const { return mSsl; }

    // The largest reply body read, as large as one realtime message.
    qint64 replyLimit() const { return mReplyLimit; }
    void setReplyLimit(qint64 bytes) { mReplyLimit = bytes; }

    // Gives a WebSocket the same trust as this transport's requests.
    void configureSocket(QWebSocket &socket) const;

    // Sends one request and reads the complete reply. Redirects are not
    // followed: a 3xx reply comes back as it is. Throws ServiceFailure when
    // no complete reply arrives (offline, timeout, untrusted) and, of kind
    // badReply, when the reply grows beyond replyLimit() bytes.
    QCoro::Task<HttpReply> send(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                                QByteArray body);

    // Aborts every request still waiting for its reply: each fails with
    // ServiceFailure of kind offline. Used when the signed-in user signs out.
    void abortAll();
    // Requests waiting for their reply.
    qsizetype inFlight() const;

private:
    QSslConfiguration mSsl;
    QList<QPointer<QNetworkReply>> mReplies;
    bool mPinned;
    qint64 mReplyLimit;
    std::unique_ptr<QNetworkAccessManager> mNetwork;
};

// A transport for url: pinned when isPinnedServiceUrl(url), else default trust.
std::shared_ptr<ServiceHttpClient> createServiceHttpClient(const QUrl &url);
