#include "tests/support/browser/browser_peer.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrlQuery>

#include <csignal>
#include <unistd.h>

namespace browser {

BrowserPeer::BrowserPeer()
{
    m_pages.route(QStringLiteral("/child.html"), [] {
        QFile page(QStringLiteral(TLM_BROWSER_PAGE_DIR "/child_page.html"));
        page.open(QIODevice::ReadOnly);
        return QHttpServerResponse("text/html", page.readAll());
    });
    m_port = m_pages.listen(QHostAddress::LocalHost, 0);
}

BrowserPeer::~BrowserPeer()
{
    kill();
}

QString BrowserPeer::executable()
{
    const QString configured = qEnvironmentVariable("TLM_CHROMIUM");
    if (!configured.isEmpty())
        return configured;
    for (const char *name : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool BrowserPeer::start(const QUrl &relay)
{
    const QString program = executable();
    if (program.isEmpty()) {
        m_failure = QStringLiteral("no chromium on PATH (install the chromium package or set TLM_CHROMIUM)");
        return false;
    }
    if (!m_port || !m_profile.isValid()) {
        m_failure = QStringLiteral("no page server or profile folder");
        return false;
    }
    QUrl page(QStringLiteral("http://127.0.0.1:%1/child.html").arg(m_port));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ws"), relay.toString());
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        query.addQueryItem(it.key(), it.value());
    page.setQuery(query);

    QStringList args{QStringLiteral("--headless"),
                     QStringLiteral("--disable-gpu"),
                     QStringLiteral("--disable-quic"),
                     QStringLiteral("--no-first-run"),
                     QStringLiteral("--disable-background-networking"),
                     QStringLiteral("--disable-component-update"),
                     QStringLiteral("--disable-sync"),
                     QStringLiteral("--user-data-dir=") + m_profile.path(),
                     QStringLiteral("--use-fake-device-for-media-stream"),
                     QStringLiteral("--use-fake-ui-for-media-stream"),
                     // ICE over 127.0.0.1 with plain host addresses, like the parent's test peers.
                     QStringLiteral("--allow-loopback-in-peer-connection"),
                     QStringLiteral("--disable-features=WebRtcHideLocalIpsWithMdns"),
                     page.toString()};
    // The sandbox refuses to run as root; as any other user it stays on.
    if (geteuid() == 0)
        args.prepend(QStringLiteral("--no-sandbox"));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setChildProcessModifier([] { setpgid(0, 0); });
    m_process.start(program, args);
    if (!m_process.waitForStarted(10000)) {
        m_failure = program + QStringLiteral(" did not start: ") + m_process.errorString();
        return false;
    }
    m_group = m_process.processId();
    return true;
}

QString BrowserPeer::failure() const
{
    if (!m_failure.isEmpty())
        return m_failure;
    auto &process = const_cast<QProcess &>(m_process);
    const QByteArray output = process.readAll();
    return QStringLiteral("chromium did not reach the page: ") + QString::fromLocal8Bit(output.right(2000));
}

void BrowserPeer::kill()
{
    if (m_group <= 0)
        return;
    ::kill(-pid_t(m_group), SIGCONT);
    ::kill(-pid_t(m_group), SIGKILL);
    m_process.waitForFinished(5000);
    m_group = 0;
}

void BrowserPeer::freeze()
{
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGSTOP);
}

} // namespace browser
