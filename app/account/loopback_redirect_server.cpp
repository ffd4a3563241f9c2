/*
 * Receives the browser's sign-in redirect on a local port and hands the code in it to a waiting
 * coroutine. listen() comes first, then redirectUri() gives the address to send along, and
 * awaitRedirect() waits. Sockets collect a request head and put its target in m_queue; a queued
 * wake then resumes the wait, which answers requests one at a time. A request with the expected
 * state or a timeout ends it.
 */
#include "app/account/loopback_redirect_server.h"

#include "app/account/sign_in_reply_page.h"


#include <coroutine>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {
// Resumes once the socket is unconnected (sent and closed, or aborted).
struct SocketClosed
{
    QPointer<QTcpSocket> socket;
    QMetaObject::Connection connection;

    // A socket that is gone or already unconnected would give no further state change to wait for,
    // so the wait is skipped.
    bool await_ready() const { return !socket || socket->state() == QAbstractSocket::UnconnectedState; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The lambda keeps a pointer to this awaiter, which is valid because it lives in the
        // suspended coroutine's frame.
        connection = QObject::connect(socket.data(), &QAbstractSocket::stateChanged, socket.data(),
                                      [this, waiting](QAbstractSocket::SocketState state) {
                                          if (state != QAbstractSocket::UnconnectedState)
                                              return;
                                          // A coroutine handle may be resumed only once per
                                          // suspension, so the connection goes before the resume
                                          // is scheduled.
                                          QObject::disconnect(connection);
                                          // Not inside the socket's own signal: the
                                          // resumed flow may delete the socket.
                                          QTimer::singleShot(0, QCoreApplication::instance(),
                                                             [waiting] { waiting.resume(); });
                                      });
    }
    void await_resume() const {}
};

// A browser's request head is far smaller; anything larger is dropped.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;
constexpr std::chrono::milliseconds kSendLimit{5000};
} // namespace

LoopbackRedirectServer::LoopbackRedirectServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent; the precise type keeps the idle limit
    // close to its value.
    m_idle->setTimerType(Qt::PreciseTimer);
    connect(m_idle, &QTimer::timeout, this, &LoopbackRedirectServer::wakeLater);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirectServer::onNewConnection);
}

LoopbackRedirectServer::~LoopbackRedirectServer()
{
    close();
}

bool LoopbackRedirectServer::listen()
{
    // Port 0 lets the system pick a free port, so port() and redirectUri() are meaningful only
    // after this has succeeded and while the server listens.
    return m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
}

quint16 LoopbackRedirectServer::port() const
{
    return m_server->serverPort();
}

QString LoopbackRedirectServer::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LoopbackRedirectServer::close()
{
    m_idle->stop();
    m_server->close();
    // Closing the server only stops new connections; accepted sockets are its children and are
    // ended here. This cuts off unsent data, so a reply has to be finished before close() is
    // called.
    for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>()) {
        socket->abort();
        socket->deleteLater();
    }
    m_queue.clear();
}

// Queued: the waiting flow resumes outside the timer's and the sockets' own
// signals, so it may close and delete them.
void LoopbackRedirectServer::wakeLater()
{
    QMetaObject::invokeMethod(this, &LoopbackRedirectServer::wake, Qt::QueuedConnection);
}

void LoopbackRedirectServer::wake()
{
    // The handle is taken out before resuming, so that a new wait begun by the resumed flow is not
    // wiped. With nobody waiting, a wake does nothing.
    if (const std::coroutine_handle<> waiting = std::exchange(m_waiting, {}))
        waiting.resume();
}

void LoopbackRedirectServer::onNewConnection()
{
    // One signal can stand for several pending connections, hence the loop.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackRedirectServer::onReadyRead(QTcpSocket *socket)
{
    if (socket->property("tlmQueued").toBool())
        return; // one request per connection; the rest is not read
    // A head can arrive in pieces: "GET /?state=a" is kept in the property and joined with the
    // next part until the blank line is seen.
    QByteArray head = socket->property("tlmHead").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // While the end is missing, 16384 bytes are still kept and one more aborts the connection.
        if (head.size() > kMaxHeadBytes)
            socket->abort();
        else
            socket->setProperty("tlmHead", head);
        return;
    }
    socket->setProperty("tlmQueued", true);
    socket->setProperty("tlmHead", QVariant());
    // "GET /path?query HTTP/1.1": only the query of the target matters.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // A malformed request line becomes "/", which carries no state and so ends in a 404.
    const QByteArray target = requestLine.size() >= 2 ? requestLine.at(1) : QByteArray("/");
    m_queue.append({socket, QUrl(QString::fromLatin1(target))});
    wakeLater();
}

// The arguments are taken by value because they must outlive the suspension. Each header line has
// to end in CRLF, since Content-Length follows directly.
QCoro::Task<> LoopbackRedirectServer::respond(QTcpSocket *socket, QByteArray status, QByteArray headers,
                                              QByteArray body)
{
    QByteArray reply = "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: "
                       + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost(); // closes once everything is sent
    // A browser that stops reading is cut off after the send limit.
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, socket, &QAbstractSocket::abort);
    limit.start(kSendLimit);
    SocketClosed closed{socket, {}};
    co_await closed;
}

QCoro::Task<std::optional<QString>> LoopbackRedirectServer::awaitRedirect(QString expectedState,
                                                                          SignInPageTexts texts,
                                                                          std::chrono::milliseconds idleLimit,
                                                                          std::function<void()> onAnswered)
{
    // The flow that calls this owns the server for the whole wait.
    while (true) {
        if (m_queue.isEmpty()) {
            // Each empty-queue wait starts the full limit again: with 60 s, a stray request at 50
            // s moves the end to about 110 s.
            m_idle->start(idleLimit);
            co_await Wake{this};
            // An empty queue with a stopped timer means the limit ran out. If the timer still
            // runs, this was a leftover wake from a request already handled, and the wait starts
            // over.
            if (m_queue.isEmpty() && !m_idle->isActive()) {
                m_server->close();
                std::optional<QString> none;
                co_return none;
            }
            m_idle->stop();
            continue;
        }
        const Request request = m_queue.takeFirst();
        // Sockets delete themselves on disconnect, so a browser may have left while its request
        // was queued.
        if (!request.socket)
            continue;
        const QUrlQuery query(request.target);
        // Requests without the expected state, such as one for a page icon, get a 404 and do not
        // end the wait.
        if (!query.hasQueryItem(QStringLiteral("state"))
            || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != expectedState) {
            co_await respond(request.socket, "404 Not Found", {}, {});
            continue;
        }
        // Stays empty when the matching request has no code. The caller then gets the same nullopt
        // as after a timeout, but onAnswered runs only in this case.
        std::optional<QString> code;
        if (query.hasQueryItem(QStringLiteral("code")))
            code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        // No request after the matching one is served.
        m_server->close();
        const QByteArray page = buildSignInReplyPage(code.has_value(), texts).toUtf8();
        co_await respond(request.socket, "200 OK",
                         "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n", page);
        // Comes after respond() has seen the socket close, because aborting earlier could cut the
        // page short.
        close();
        if (onAnswered)
            onAnswered();
        co_return code;
    }
}
