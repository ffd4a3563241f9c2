#pragma once

#include "app/live/remote_files_session.h"
#include "tests/live/live_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace peer {
class ChildFileServer;
}



// A child's folder served by the live-session player's file server, the
// parent's save folder and view folder, each a fresh temporary folder.
class FilesWorld {
public:
    explicit FilesWorld(LiveFixture &live);
    ~FilesWorld();

    // A started file session with the PC, once "hello" came (or after
    // `waitMs` without it); waits scaled by `scale`.
    std::unique_ptr<FilesSession> open(double scale = 1.0, bool waitConnected = true);
    // A file of `size` random bytes at `relative` in the child's folder.
    QString writeChildFile(const QString &relative, qint64 size);
    // The entry the child lists for the file.
    static RemoteFileEntry entryFor(const QString &path);
    static QByteArray sha256(const QString &path);
    // Every file below the save folder (or `folder`), relative, sorted.
    QStringList saved(const QString &folder = {}) const;
    // Waits for the session's transfer of that name to end; null when none ended.
    static FileTransferPtr waitForEnd(const FilesSession &session, const QString &name, int ms = 30000);
    peer::ChildFileServer *server() const;

    LiveFixture &live;
    QTemporaryDir childRoot;
    QTemporaryDir saveDir;
    QTemporaryDir viewDir;
    QString docs; // the place "Docs" in the child's folder
};
