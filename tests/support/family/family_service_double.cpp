/*
 * Accepts TLS connections, parses HTTP requests from them and answers from routes or the family
 * state. onNewConnection() wraps a socket in a FamilyHttpConnection, whose process() loop reads a
 * head and body, calls record() and then answer(), and passes the result to respond(). WebSocket
 * upgrades leave this path: their socket goes on to the realtime double or a registered taker, and
 * the connection object deletes itself. The connection reaches into the double's mConnections and
 * mUpgrades as a friend, so the double must outlive it.
 */
#include "tests/support/family/family_service_double.h"

#include "tests/support/family/reply_hold.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace {

// process() peeks up to four bytes past this limit, room for the blank line that ends a head.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
const QString kRealtimePath = QStringLiteral("/v1/family/ws");

// A status not listed still goes out with its number: 431 is sent as "431 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

} // namespace

// One accepted TLS connection: reads HTTP/1.1 requests one at a time (only
// peeking at the head, so an upgrade request can be handed on untouched to
// the WebSocket server) and writes the double's replies.
class FamilyHttpConnection : public QObject {
public:
    FamilyHttpConnection(QSslSocket *socket, FamilyServiceDouble *server)
        : QObject(server), mSocket(socket), mServer(server)
    {
        connect(mSocket, &QSslSocket::readyRead, this, &FamilyHttpConnection::process);
        connect(mSocket, &QSslSocket::disconnected, this, &FamilyHttpConnection::finish);
        // Bytes may have arrived before readyRead was connected, and no further signal need
        // announce them, so look once right away.
        process();
    }

    void close()
    {
        if (mSocket)
            mSocket->abort();
        // abort() may already have led to finish() through the disconnected signal; mFinished
        // makes this second call harmless.
        finish();
    }

private:
    void finish()
    {
        if (mFinished)
            return;
        mFinished = true;
        mServer->mConnections.removeOne(this);
        // A handed-over socket belongs to its taker by now. Deletion is deferred here and below
        // because this can run inside a signal of that very socket.
        if (mSocket && !mHandedOver)
            mSocket->deleteLater();
        deleteLater();
    }

    // Runs on readyRead and again after a held or delayed reply. While mBusy is set, further
    // requests wait in the socket's buffer, so replies leave in the order of their requests.
    void process()
    {
        while (mSocket && !mHandedOver && !mBusy && !mFinished) {
            if (!mHead) {
                const QByteArray peeked = mSocket->peek(kMaxHeaderBytes + 4);
                const qsizetype end = peeked.indexOf("\r\n\r\n");
                // An incomplete head stays unread in the socket, and the next readyRead peeks at
                // it again from its start.
                if (end < 0) {
                    if (peeked.size() > kMaxHeaderBytes)
                        writeAndClose(FamilyReply::error(431, QStringLiteral("header too large")));
                    return;
                }
                if (!parseHead(peeked.left(end)))
                    return writeAndClose(FamilyReply::error(400, QStringLiteral("bad request")));
                if (mRequest.path == kRealtimePath && mRequest.header("upgrade").toLower() == "websocket") {
                    if (mServer->realtime().refusesUpgrades()) {
                        mSocket->read(end + 4);
                        mServer->record(mRequest);
                        return writeAndClose(FamilyReply::error(403, QStringLiteral("upgrade refused")));
                    }
                    mServer->record(mRequest);
                    mHandedOver = true;
                    // Signals are cut before the taker gets the socket: it may read or close it at
                    // once, and neither process() nor finish() may react to that.
                    mSocket->disconnect(this);
                    mServer->mConnections.removeOne(this);
                    mServer->realtime().takeConnection(mSocket);
                    deleteLater();
                    return;
                }
                // The realtime path is tested above, so a taker registered for that same path gets
                // no socket.
                if (mServer->mUpgrades.contains(mRequest.path) && mRequest.header("upgrade").toLower() == "websocket") {
                    mServer->record(mRequest);
                    mHandedOver = true;
                    mSocket->disconnect(this);
                    mServer->mConnections.removeOne(this);
                    mServer->mUpgrades.value(mRequest.path)(mSocket);
                    deleteLater();
                    return;
                }
                mSocket->read(end + 4);
                mHead = true;
            }
            // With a length of 10 and 4 bytes arrived, the 4 are stored and the next readyRead
            // waits for the other 6. Once enough is there, only the missing bytes are read, since
            // what follows belongs to the next request.
            if (mSocket->bytesAvailable() < mBodyLength - mRequest.body.size())
                return append(mSocket->readAll());
            append(mSocket->read(mBodyLength - mRequest.body.size()));
            mHead = false;
            // Recording comes before answering, so a slot connected directly to requestReceived
            // can still change the routes or state that this answer uses.
            mServer->record(mRequest);
            respond(mServer->answer(mRequest));
        }
    }

    void append(const QByteArray &bytes) { mRequest.body += bytes; }

    // Fills mRequest and mBodyLength from a head without its closing blank line. False leads to a
    // 400 and a closed connection.
    bool parseHead(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1."))
            return false;
        // Starts from an empty request, or the body of the previous one on this connection would
        // be kept and appended to.
        mRequest = FamilyRequest{};
        mRequest.method = requestLine.at(0);
        const QUrl target(QString::fromLatin1(requestLine.at(1)));
        mRequest.path = target.path();
        mRequest.query = QUrlQuery(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                return false;
            // Names are stored in lower case to suit FamilyRequest::header(). When a header is
            // repeated, the last value wins.
            mRequest.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // Bodies are measured by Content-Length alone, so a chunked one is refused.
        if (mRequest.header("transfer-encoding").toLower().contains("chunked"))
            return false;
        bool ok = true;
        const QByteArray length = mRequest.header("content-length");
        // No Content-Length means no body; text that is not a number, or a negative one, fails the
        // check below.
        mBodyLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
        return ok && mBodyLength >= 0;
    }

    // A hold comes first and a delay second: a reply with both waits for the release and then for
    // delayMs.
    void respond(FamilyReply reply)
    {
        if (reply.hold && !reply.hold->isReleased()) {
            mBusy = true;
            std::shared_ptr<ReplyHold> hold = reply.hold;
            // Cleared so that the copy in the lambda passes the check above when respond() runs
            // again. The separately captured pointer keeps the hold alive until then.
            reply.hold.reset();
            connect(hold.get(), &ReplyHold::released, this, [this, reply, hold] {
                mBusy = false;
                respond(reply);
                // Picks up requests that arrived meanwhile. If the reply is also delayed, mBusy is
                // set again and this returns at once.
                process();
            }, Qt::SingleShotConnection);
            return;
        }
        if (reply.delayMs <= 0)
            return write(reply);
        mBusy = true;
        QTimer::singleShot(reply.delayMs, this, [this, reply] {
            mBusy = false;
            write(reply);
            process();
        });
    }

    void writeAndClose(const FamilyReply &reply)
    {
        write(reply);
        if (mSocket)
            mSocket->disconnectFromHost();
    }

    void write(const FamilyReply &reply)
    {
        // The client may have gone during a hold or delay; the reply is then dropped.
        if (!mSocket || mSocket->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.fault == FamilyReply::Fault::CloseWithoutReply) {
            mSocket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        // Replies with 204 or 304 carry no body, so they announce no length.
        if (reply.status != 204 && reply.status != 304)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "\r\n";
        if (reply.fault == FamilyReply::Fault::None) {
            mSocket->write(head + reply.body);
            return;
        }
        // A 10-byte body is announced as 10 but only 5 bytes are sent. A 1-byte body would send
        // none of it, hence the two-byte minimum for these faults.
        mSocket->write(head + reply.body.left(reply.body.size() / 2));
        mSocket->flush();
        if (reply.fault == FamilyReply::Fault::ResetMidBody) {
            // Let the partial body leave before the connection is reset.
            QTimer::singleShot(50, this, [this] { close(); });
        } else {
            mSocket->disconnectFromHost();
        }
    }

    QPointer<QSslSocket> mSocket;
    FamilyServiceDouble *mServer;
    FamilyRequest mRequest;
    qint64 mBodyLength = 0;
    // True from the moment a head is consumed until its whole body has been read.
    bool mHead = false;
    bool mBusy = false;
    bool mHandedOver = false;
    bool mFinished = false;
};

FamilyServiceDouble::FamilyServiceDouble(QSslConfiguration serverTls, QObject *parent)
    : QObject(parent), mServer(new QSslServer(this)), mRealtime(new FamilyRealtimeDouble(this)),
      mState(ServiceFamilyState::seeded())
{
    mServer->setSslConfiguration(serverTls);
    // QSslServer emits this signal once the TLS handshake is done, so the sockets taken here are
    // ready for HTTP.
    connect(mServer, &QSslServer::pendingConnectionAvailable, this, &FamilyServiceDouble::onNewConnection);
}

FamilyServiceDouble::~FamilyServiceDouble()
{
    // Works on a copy because close() removes the connection from mConnections. It has to happen
    // here, while that list still exists.
    const QList<QObject *> connections = mConnections;
    for (QObject *c : connections)
        static_cast<FamilyHttpConnection *>(c)->close();
    // The WebSockets go before the TLS server that created their sockets.
    delete mRealtime;
    delete mServer;
}

bool FamilyServiceDouble::listen(quint16 port)
{
    if (!mServer->listen(QHostAddress::LocalHost, port))
        return false;
    // Read back from the server, since port 0 lets the system choose.
    mPort = mServer->serverPort();
    return true;
}

QString FamilyServiceDouble::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(mPort);
}

QUrl FamilyServiceDouble::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

void FamilyServiceDouble::refuseConnections()
{
    // Listening stops first, so no new client gets in while the open connections are being closed.
    mServer->close();
    const QList<QObject *> connections = mConnections;
    for (QObject *c : connections)
        static_cast<FamilyHttpConnection *>(c)->close();
}

bool FamilyServiceDouble::acceptConnections()
{
    // Reuses the port found by listen(), so URLs handed out earlier stay valid. Already listening
    // counts as success.
    return mServer->isListening() || mServer->listen(QHostAddress::LocalHost, mPort);
}

void FamilyServiceDouble::takeUpgrades(const QString &path, std::function<void(QTcpSocket *)> take)
{
    mUpgrades.insert(path, std::move(take));
}

void FamilyServiceDouble::route(const QByteArray &method, const QString &path, FamilyReply reply)
{
    mRoutes.add(method, path, std::move(reply));
}

void FamilyServiceDouble::route(const QByteArray &method, const QString &path, FamilyHandler handler)
{
    mRoutes.add(method, path, std::move(handler));
}

void FamilyServiceDouble::onNewConnection()
{
    // One signal can stand for several waiting sockets, so the queue is drained.
    while (mServer->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(mServer->nextPendingConnection());
        if (!socket)
            continue;
        mConnections.append(new FamilyHttpConnection(socket, this));
    }
}

void FamilyServiceDouble::record(const FamilyRequest &request)
{
    mRequests.append(request);
    Q_EMIT requestReceived(request);
}

// Registered routes win even over the built-in paths. The state is read at the time of the
// request, so a change made through state() shows in the next reply.
FamilyReply FamilyServiceDouble::answer(const FamilyRequest &request)
{
    if (auto reply = mRoutes.answer(request))
        return *reply;
    if (request.method == "GET" && request.path == QLatin1String("/v1/family"))
        return FamilyReply::json(mState.family);
    if (request.method == "GET" && request.path == QLatin1String("/v1/family/invitations"))
        return FamilyReply::json(QJsonObject{{QStringLiteral("invitations"), mState.invitations}});
    if (request.method == "GET" && request.path == QLatin1String("/v1/family/members"))
        return FamilyReply::json(mState.members);
    return FamilyReply::error(404, QStringLiteral("not found"));
}
