/*
 * Runs headless Chromium on a page served from a local port and ends or freezes it together with
 * its helper processes. The constructor opens the page server, whose port start() needs for the
 * address it hands to the browser along with the relay's address and the options. start() also
 * puts the browser in a process group of its own and keeps the group's id, which kill() and
 * freeze() use; an id of 0 means there is nothing to signal. When start() fails or the page stays
 * silent, failure() gives the reason or the browser's last output.
 */
#include "tests/support/browser/browser_peer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrlQuery>

#include <csignal>
#include <unistd.h>

namespace browser {

namespace {

// Chromium's process and every process below it: some of its helpers
// (the network service among them) leave its process group.
QList<pid_t> processTree(pid_t root)
{
    // Maps each parent's id to its children, since /proc tells only the parent of a process.
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // A process may end between the listing and this read; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ")".
        const QByteArray line = stat.readAll();
        // The last ")" closes the name even if the name holds one itself. From "812 (a (b)) S 800
        // ..." the fields start with "S" and "800", so index 1 is the parent.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(pid_t(fields.at(1).toInt()), pid);
    }
    QList<pid_t> tree{root};
    // The list grows while it is walked, so the loop goes by index and reads the size anew each
    // time. If 10 has the children 11 and 12, and 11 has 13, all four end up in the list.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.values(tree.at(i));
    return tree;
}

void signalTree(qint64 root, int signal)
{
    // The tree is collected before the first signal, because children of a killed process get
    // another parent and could no longer be found from the root. The group signal afterwards
    // reaches members of the group that the snapshot missed.
    for (pid_t pid : processTree(pid_t(root)))
        ::kill(pid, signal);
    ::kill(-pid_t(root), signal);
}

} // namespace

BrowserPeer::BrowserPeer()
{
    m_pages.route(QStringLiteral("/child.html"), [] {
        QFile page(QStringLiteral(TLM_BROWSER_PAGE_DIR "/child_page.html"));
        page.open(QIODevice::ReadOnly);
        return QHttpServerResponse("text/html", page.readAll());
    });
    // Port 0 lets the system pick a free one; start() refuses to run when no port came back.
    m_port = m_pages.listen(QHostAddress::LocalHost, 0);
}

BrowserPeer::~BrowserPeer()
{
    kill();
    // Waits for the killed process to be gone before the members, the profile folder among them,
    // are destroyed.
    m_process.waitForFinished(5000);
}

QString BrowserPeer::executable()
{
    // A configured path is returned without a look at the disk, so a wrong one shows up only when
    // start() fails to launch it.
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
                     QStringLiteral("--autoplay-policy=no-user-gesture-required"),
                     // ICE over 127.0.0.1 with plain host addresses, like the parent's test peers.
                     QStringLiteral("--allow-loopback-in-peer-connection"),
                     QStringLiteral("--disable-features=WebRtcHideLocalIpsWithMdns"),
                     page.toString()};
    // The sandbox refuses to run as root; as any other user it stays on.
    if (geteuid() == 0)
        args.prepend(QStringLiteral("--no-sandbox"));
    // Error output joins standard output, so the single read in failure() gets both.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the program is loaded and makes it leader of a new group whose id
    // is its own process id. Without this the negative id in signalTree() would name no group of
    // the browser's.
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
    // Reading takes the output out of the process's buffer, hence the cast in a const method; a
    // later call shows only what came since.
    auto &process = const_cast<QProcess &>(m_process);
    const QByteArray output = process.readAll();
    return QStringLiteral("chromium did not reach the page: ") + QString::fromLocal8Bit(output.right(2000));
}

void BrowserPeer::kill()
{
    if (m_group <= 0)
        return;
    signalTree(m_group, SIGKILL);
    signalTree(m_group, SIGCONT);
    // Makes a second call, such as the destructor's after an explicit kill(), do nothing, so an id
    // the system has since given to another process is not signalled.
    m_group = 0;
}

// Suspends the processes without ending them, so their sockets stay open but nothing answers. The
// group id is kept, so kill() still works afterwards.
void BrowserPeer::freeze()
{
    if (m_group > 0)
        signalTree(m_group, SIGSTOP);
}

} // namespace browser
