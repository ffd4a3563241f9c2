#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// Stands in for the system browser: given the authorisation address it
// fetches it, then follows the redirect to the loopback server as a
// browser would (first asking for the tab's icon, without any state), and
// keeps what each request got back.
class FakeBrowser : public QObject
{
    Q_OBJECT
public:
    struct Visit
    {
        QUrl url;
        int status = 0;      // 0: no answer (connection refused)
        QByteArray contentType;
        QByteArray cacheControl;
        QByteArray body;
    };

    // Starts the visit; returns at once, as QDesktopServices does.
    void open(const QUrl &authorization);
    // Fetches an address once more (a second redirect to the same server).
    void revisit(const QUrl &url);

    QUrl lastRedirect() const { return m_lastRedirect; }
    QList<Visit> visits() const { return m_visits; }
    bool finished() const { return m_pending == 0 && m_started; }

private:
    void fetch(const QUrl &url, bool followRedirect);

    QNetworkAccessManager m_network;
    QUrl m_lastRedirect;
    QList<Visit> m_visits;
    int m_pending = 0;
    bool m_started = false;
};
