#pragma once

#include "app/account/sign_in_page_texts.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The one-shot HTTP server on 127.0.0.1 that receives the browser's
// redirect after the Google sign-in. Requests are answered one at a time in
// order of arrival; the first one that carries the expected state ends the
// wait and the server stops listening, so later redirects are refused.
class LoopbackRedirectServer : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackRedirectServer(QObject *parent = nullptr);
    ~LoopbackRedirectServer() override;

    // Binds 127.0.0.1 on a port the system chooses.
    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>", no path.
    QString redirectUri() const;

    // Answers requests until one carries `expectedState`: others get 404.
    // That one gets the reply page (success when it has a "code") and its
    // code is the result; afterwards `onAnswered` runs. None when `idleLimit`
    // passes without a request.
    QCoro::Task<std::optional<QString>> awaitRedirect(QString expectedState, SignInPageTexts texts,
                                                      std::chrono::milliseconds idleLimit,
                                                      std::function<void()> onAnswered);

    // Stops listening and drops every connection at once.
    void close();

private:
    struct Request
    {
        QPointer<QTcpSocket> socket;
        QUrl target;
    };

    // Suspends the waiting flow until a request is queued or the idle
    // limit passes; resumed from the event loop, never inside a signal.
    struct Wake
    {
        LoopbackRedirectServer *server;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { server->m_waiting = waiting; }
        void await_resume() const {}
    };
    void wakeLater();
    void wake();

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    QCoro::Task<> respond(QTcpSocket *socket, QByteArray status, QByteArray headers, QByteArray body);

    QTcpServer *m_server;
    QTimer *m_idle;
    QList<Request> m_queue;
    std::coroutine_handle<> m_waiting;
};
