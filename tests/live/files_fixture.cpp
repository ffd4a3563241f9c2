/*
 * Sets up a child's folder behind the player's file server and the parent's folders for saved and
 * viewed files, then gives tests the steps of a transfer. A test writes a file with
 * writeChildFile(), describes it with entryFor(), waits with waitForEnd() and compares contents
 * through sha256(). The folder settings are shared beyond this object, so the destructor resets
 * them.
 */
#include "tests/live/files_fixture.h"

#include "app/home/screen_start_hooks.h"
#include "app/kit/preferences_store.h"
#include "app/live/file_transfer_sink.h"
#include "tests/support/peer/child_file_server.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTest>

// Keeps a reference to the fixture, which therefore has to outlive this object, as the destructor
// still uses its player.
FilesWorld::FilesWorld(LiveFixture &live) : live(live)
{
    docs = QDir(childRoot.path()).filePath(QStringLiteral("Docs"));
    QDir().mkpath(docs);
    QDir().mkpath(QDir(childRoot.path()).filePath(QStringLiteral("Pictures")));
    live.player->setFilesRoot(childRoot.path());
    live.player->setFileServerSetup({});
    // A screen takes a stored save folder when it opens: none is stored.
    if (PreferencesStore *prefs = openPreferences())
        prefs->removePreference(QLatin1String(kFilesSaveDirKey));
    setFilesSaveFolderSetting(saveDir.path());
    setFilesViewFolderForTesting(viewDir.filePath(QStringLiteral("view")));
}

// Runs before the temporary folders are removed, since members are destroyed after this body. The
// player and the settings thus let go of the paths while they still exist.
FilesWorld::~FilesWorld()
{
    live.player->setFilesRoot({});
    live.player->setFileServerSetup({});
    if (PreferencesStore *prefs = openPreferences())
        prefs->removePreference(QLatin1String(kFilesSaveDirKey));
    setFilesSaveFolderSetting(std::nullopt);
    setFilesViewFolderForTesting({});
}

// The scale is set before start(), so the session's first waits use it. The 20 seconds here are
// not scaled, and the session is returned even if it did not connect, so callers check its phase.
std::unique_ptr<FilesSession> FilesWorld::open(double scale, bool waitConnected)
{
    auto session = std::make_unique<FilesSession>(*live.session, live.engine, live.device(QStringLiteral("dev-pc-minh")));
    session->timings().scale = scale;
    session->start();
    if (waitConnected)
        (void)QTest::qWaitFor([&] { return session->phase() == FilesPhase::connected; }, 20000);
    return session;
}

// Returns an empty path if the file cannot be opened. Size 0 skips the loop and leaves an empty
// file.
QString FilesWorld::writeChildFile(const QString &relative, qint64 size)
{
    const QString path = QDir(childRoot.path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        // Writes in blocks of 1 MiB, with the rest last: 1.5 MiB takes one full block and one of
        // 512 KiB.
        const qint64 n = qMin<qint64>(left, block.size());
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        f.write(block.constData(), n);
        left -= n;
    }
    return path;
}

RemoteFileEntry FilesWorld::entryFor(const QString &path)
{
    const QFileInfo info(path);
    RemoteFileEntry e;
    e.name = info.fileName();
    e.path = info.absoluteFilePath();
    e.isDir = info.isDir();
    e.size = info.isDir() ? 0 : info.size();
    e.modified = info.lastModified().toMSecsSinceEpoch();
    return e;
}

// Gives the 32 raw bytes, not hex text, or an empty array if the file cannot be opened.
QByteArray FilesWorld::sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

QStringList FilesWorld::saved(const QString &folder) const
{
    const QString base = folder.isEmpty() ? saveDir.path() : folder;
    QStringList out;
    QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(base).relativeFilePath(it.next());
    out.sort();
    return out;
}

FileTransferPtr FilesWorld::waitForEnd(const FilesSession &session, const QString &name, int ms)
{
    FileTransferPtr found;
    (void)QTest::qWaitFor([&] {
        for (const FileTransferPtr &t : session.transfers()) {
            // Any state but running counts as ended, a failed transfer included, so the caller has
            // to check the state.
            if (t->name == name && t->state != TransferState::running) {
                found = t;
                return true;
            }
        }
        return false;
    }, ms);
    return found;
}

peer::ChildFileServer *FilesWorld::server() const
{
    return live.player->lastFileServer();
}
