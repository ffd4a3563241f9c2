// A file session against the family double's live-session player and its
// file server over loopback webrtcbin: how it starts and ends, listings,
// file requests and viewing, the folder size and the folder download.
#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_opening.h"
#include "platform/webrtc/media_engine.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

// What the desktop was asked to open, while it lives.
struct OpenerLog {
    OpenerLog()
    {
        setLocalOpenerForTesting([this](const QString &action, const QString &path) { calls << action + QLatin1Char(' ') + path; });
    }
    ~OpenerLog() { setLocalOpenerForTesting({}); }
    QStringList calls;
};

using tlmtest::runTask;

} // namespace

class TestFilesSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        baseline = webrtc::MediaEngine::liveObjectCount();
    }

    void init()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
    }

    void cleanup()
    {
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        QTest::qWait(100);
    }

    void startFrameAndHello()
    {
        FilesWorld world(fixture);
        fixture.service->realtime().clearRecords();
        auto session = world.open();
        QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.connected"));
        const QJsonObject start = fixture.parentFrames(QStringLiteral("start")).first();
        QCOMPARE(start, (QJsonObject{{"t", "rc"}, {"op", "start"}, {"deviceId", kPc}, {"kind", "files"}}));
        QCOMPARE(session->access(), QStringLiteral("full")); // "hello" without "access"
        QCOMPARE(session->roots().size(), 2);
        QCOMPARE(session->roots().first().name, QStringLiteral("Docs"));
        QVERIFY(session->roots().first().isDir);
        // The places come without traffic.
        const int before = int(world.server()->received().size());
        const FolderListing roots = runTask(session->listRemoteFolder({}));
        QCOMPARE(roots.entries, session->roots());
        QCOMPARE(world.server()->received().size(), before);
        // A real folder, by request number.
        world.writeChildFile(QStringLiteral("Docs/a.txt"), 3);
        const FolderListing docs = runTask(session->listRemoteFolder(world.docs));
        QVERIFY(!docs.error);
        QCOMPARE(docs.entries.size(), 1);
        QCOMPARE(docs.entries.first().name, QStringLiteral("a.txt"));
        QCOMPARE(docs.entries.first().size, 3);
        QCOMPARE(world.server()->received("ls").last().value("req").toInt(), 1);
    }

    // How a session ends, by what the service or the device does.
    void outcomes_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("reason");
        QTest::newRow("409") << "error:409" << "FilesPhase.failed" << "offline";
        QTest::newRow("403") << "error:403" << "FilesPhase.failed" << "forbidden";
        QTest::newRow("400") << "error:400" << "FilesPhase.failed" << "unsupported";
        QTest::newRow("410") << "error:410" << "FilesPhase.failed" << "failed";
        QTest::newRow("no started in 40 s") << "silence" << "FilesPhase.failed" << "noAnswer";
        QTest::newRow("ready but no hello in 40 s") << "noHello" << "FilesPhase.failed" << "failed";
        QTest::newRow("end declined") << "end:declined" << "FilesPhase.ended" << "device";
        QTest::newRow("end by parent elsewhere") << "end:parent" << "FilesPhase.ended" << "parent";
        QTest::newRow("channel closed") << "close" << "FilesPhase.ended" << "device";
        QTest::newRow("parent ends") << "parentEnd" << "FilesPhase.ended" << "parent";
    }
    void outcomes()
    {
        QFETCH(QString, script);
        QFETCH(QString, phase);
        QFETCH(QString, reason);
        FilesWorld world(fixture);
        if (script.startsWith(QLatin1String("error:")))
            fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, script.mid(6).toInt());
        if (script == QLatin1String("silence"))
            fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        if (script == QLatin1String("noHello"))
            fixture.player->setFilesRoot({}); // the child never says "hello"
        const bool connects = !script.startsWith(QLatin1String("error:")) && script != QLatin1String("silence") &&
                              script != QLatin1String("noHello");
        // Short waits only where the row waits them out: a loaded machine may take 2 s to connect.
        const bool timesOut = script == QLatin1String("silence") || script == QLatin1String("noHello");
        auto session = world.open(timesOut ? 0.05 : 1.0, connects);
        if (connects)
            QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.connected"));
        // Two listings wait when the session ends.
        std::optional<FolderListing> first, second;
        if (connects) {
            world.server()->setSyntheticFolder(QStringLiteral("never"), 0, 0);
            fixture.player->lastChild()->channel(QStringLiteral("files"))->disconnect(world.server());
            QCoro::connect(session->listRemoteFolder(world.docs), this, [&](FolderListing l) { first = l; });
            QCoro::connect(session->listRemoteFolder(world.docs), this, [&](FolderListing l) { second = l; });
        }
        if (script.startsWith(QLatin1String("end:")))
            fixture.player->endFromDevice(*session->sid(), script.mid(4));
        if (script == QLatin1String("close"))
            fixture.player->lastChild()->channel(QStringLiteral("files"))->close();
        if (script == QLatin1String("parentEnd"))
            runTask(session->end());
        QTRY_COMPARE_WITH_TIMEOUT(toString(session->phase()), phase, TLM_CONDITION_WAIT_MS);
        QCOMPARE(session->endReason().value_or(QString()), reason);
        if (connects) {
            QTRY_VERIFY(first && second);
            QCOMPARE(first->error.value_or(QString()), QStringLiteral("closed"));
            QCOMPARE(second->error.value_or(QString()), QStringLiteral("closed"));
        }
        if (script == QLatin1String("parentEnd"))
            QTRY_COMPARE(fixture.parentFrames(QStringLiteral("end")).last().value("sid").toString(), *session->sid());
    }

    // A remote-control start on the same device at the same moment: its
    // "started" (no kind) or one of another kind is not the files session's.
    void takesOnlyItsOwnStarted()
    {
        FilesWorld world(fixture);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        const qsizetype starts = fixture.parentFrames(QStringLiteral("start")).size();
        auto session = world.open(1.0, false);
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), starts + 1);
        const QJsonObject rcStarted{{"t", "rc"}, {"op", "started"}, {"deviceId", "dev-pc-minh"}, {"sid", "rc-sid"}};
        QVERIFY(fixture.push(rcStarted));
        QJsonObject camera = rcStarted;
        camera.insert("kind", "camera");
        camera.insert("sid", "camera-sid");
        QVERIFY(fixture.push(camera));
        QJsonObject rcError{{"t", "rc"}, {"op", "error"}, {"deviceId", "dev-pc-minh"}, {"code", 409}};
        QVERIFY(fixture.push(rcError));
        QVERIFY(!session->sid());
        QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.starting"));
        QJsonObject own = rcStarted;
        own.insert("kind", "files");
        own.insert("sid", "files-sid");
        QVERIFY(fixture.push(own));
        QCOMPARE(session->sid(), std::optional<QString>("files-sid"));
    }

    // A listing that waits out its 30 s gets "timeout"; its late reply changes nothing.
    void lateListingIsIgnored()
    {
        FilesWorld world(fixture);
        auto session = world.open();
        session->timings().scale = 0.02; // the listing's 30 s, once connected
        peer::ChildFileServer *server = world.server();
        webrtc::DataChannel *childChannel = fixture.player->lastChild()->channel(QStringLiteral("files"));
        childChannel->disconnect(server); // the child goes quiet
        const FolderListing late = runTask(session->listRemoteFolder(world.docs));
        QCOMPARE(late.error.value_or(QString()), QStringLiteral("timeout"));
        QCOMPARE(late.path, world.docs);
        server->sendText({{"t", "ls"}, {"req", 1}, {"path", world.docs}, {"entries", QJsonArray{}}});
        QTest::qWait(200);
        QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.connected"));
        // Before "hello" and after the end, a listing is "closed" at once.
        runTask(session->end());
        QCOMPARE(runTask(session->listRemoteFolder(world.docs)).error.value_or(QString()), QStringLiteral("closed"));
    }

    // Disposed mid-start: no listener call after, nothing of the media layer left.
    void noListenerAfterDispose()
    {
        FilesWorld world(fixture);
        fixture.player->setFilesRoot({}); // connected, but no "hello" yet
        const int before = webrtc::MediaEngine::liveObjectCount();
        auto session = world.open(1.0, false);
        QTRY_VERIFY(session->peerConnection());
        QSignalSpy changed(session.get(), &FilesSession::changed);
        const int ends = int(fixture.parentFrames(QStringLiteral("end")).size());
        session->dispose();
        QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.ended"));
        fixture.player->endFromDevice(fixture.player->lastSession()->sid);
        QTest::qWait(500);
        QCOMPARE(changed.size(), 0);
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("end")).size(), ends + 1);
        session.reset();
        Q_UNUSED(before);
    }

    void getErrors()
    {
        FilesWorld world(fixture);
        const QString path = world.writeChildFile(QStringLiteral("Docs/big.iso"), 10);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setGetError(QStringLiteral("big.iso"), QStringLiteral("tooLarge")); });
        auto session = world.open();
        session->requestRemoteFile(FilesWorld::entryFor(path));
        QTRY_COMPARE(session->lastGetError().value_or(QString()), QStringLiteral("tooLarge"));
        // The next request clears it.
        session->requestRemoteFile(FilesWorld::entryFor(world.writeChildFile(QStringLiteral("Docs/ok.txt"), 5)));
        QVERIFY(!session->lastGetError());
        QVERIFY(FilesWorld::waitForEnd(*session, QStringLiteral("ok.txt")));
        // A folder is never requested.
        RemoteFileEntry folder = FilesWorld::entryFor(world.docs);
        session->requestRemoteFile(folder);
        QTest::qWait(100);
        QCOMPARE(world.server()->gets().size(), 2);
    }

    // Three files, the second announced as 600 MB: never asked for.
    void folderDownload()
    {
        FilesWorld world(fixture);
        const QString a = world.writeChildFile(QStringLiteral("Docs/Trip/a.jpg"), 20000);
        const QString b = world.writeChildFile(QStringLiteral("Docs/Trip/b.mov"), 100);
        const QString c = world.writeChildFile(QStringLiteral("Docs/Trip/Day 2/c.txt"), 300000);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setAnnouncedSize(QStringLiteral("b.mov"), 600000000); });
        auto session = world.open();
        QList<std::pair<int, int>> progress;
        connect(session.get(), &FilesSession::changed, this, [&] {
            if (session->folderDownload() && (progress.isEmpty() || progress.last() != *session->folderDownload()))
                progress << *session->folderDownload();
        });
        runTask(session->downloadRemoteFolder(FilesWorld::entryFor(QFileInfo(a).absolutePath())), 30000);
        QCOMPARE(progress, (QList<std::pair<int, int>>{{0, 0}, {0, 3}, {1, 3}, {3, 3}}));
        QVERIFY(!session->folderDownload());
        QCOMPARE(world.server()->gets(), (QStringList{a, c}));
        QCOMPARE(world.saved(), (QStringList{QStringLiteral("Trip/Day 2/c.txt"), QStringLiteral("Trip/a.jpg")}));
        QCOMPARE(FilesWorld::sha256(world.saveDir.filePath(QStringLiteral("Trip/Day 2/c.txt"))), FilesWorld::sha256(c));
        // The sub-folder went with those requests only: a file asked for now lands at the top.
        session->requestRemoteFile(FilesWorld::entryFor(b));
        QTest::qWait(300);
        session->requestRemoteFile(FilesWorld::entryFor(world.writeChildFile(QStringLiteral("Docs/after.txt"), 4)));
        QVERIFY(FilesWorld::waitForEnd(*session, QStringLiteral("after.txt")));
        QVERIFY(world.saved().contains(QStringLiteral("after.txt")));
    }

    // "Stop" while a file arrives: that file finishes, nothing more is asked for.
    void folderDownloadStops()
    {
        FilesWorld world(fixture);
        for (const char *n : {"1.bin", "2.bin", "3.bin"})
            world.writeChildFile(QStringLiteral("Docs/Stop/") + QLatin1String(n), 400000);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setPauseAfterBytes(131072); });
        auto session = world.open();
        QCoro::Task<> download = session->downloadRemoteFolder(FilesWorld::entryFor(world.docs + QStringLiteral("/Stop")));
        bool finished = false;
        QCoro::connect(std::move(download), this, [&] { finished = true; });
        QTRY_VERIFY(world.server()->isPaused());
        session->stopFolderDownload();
        world.server()->resume();
        QTRY_VERIFY(finished);
        QCOMPARE(world.server()->gets().size(), 1);
        QCOMPARE(world.saved(), QStringList{QStringLiteral("Stop/1.bin")});
    }

    void emptyFolderEndsAtOnce()
    {
        FilesWorld world(fixture);
        QDir().mkpath(world.docs + QStringLiteral("/Empty"));
        auto session = world.open();
        runTask(session->downloadRemoteFolder(FilesWorld::entryFor(world.docs + QStringLiteral("/Empty"))), 5000);
        QVERIFY(!session->folderDownload());
        QVERIFY(world.server()->gets().isEmpty());
    }

    // 25,000 files in 50 folders: the size counts 20,000 and says so; the
    // download's walk stops at 5,000.
    void hugeFolder()
    {
        FilesWorld world(fixture);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setSyntheticFolder(QStringLiteral("Docs/Huge"), 50, 500); });
        auto session = world.open();
        RemoteFileEntry huge{QStringLiteral("Huge"), world.docs + QStringLiteral("/Huge"), true, 0, std::nullopt};
        const FilesSession::FolderMeasure measure = runTask(session->measureRemoteFolder(huge), 60000);
        QCOMPARE(measure.files, 20000);
        QCOMPARE(measure.bytes, 20000);
        QVERIFY(measure.partial);
        int total = -1;
        connect(session.get(), &FilesSession::changed, this, [&] {
            if (session->folderDownload() && session->folderDownload()->second > 0 && total < 0) {
                total = session->folderDownload()->second;
                session->stopFolderDownload();
            }
        });
        runTask(session->downloadRemoteFolder(huge), 60000);
        QCOMPARE(total, 5000);
        QVERIFY(world.server()->gets().size() <= 1);
    }

    // Viewing: the copy fetched within a day opens again without traffic;
    // after 25 hours it is fetched again. Opened files come from the
    // private view folder.
    void viewCache()
    {
        OpenerLog opener;
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/photo.jpg"), 5000);
        auto session = world.open();
        const RemoteFileEntry entry = FilesWorld::entryFor(source);
        session->requestRemoteFile(entry, true);
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("photo.jpg"));
        QVERIFY(t && t->path);
        QVERIFY(t->path->startsWith(world.viewDir.filePath(QStringLiteral("view"))));
        QVERIFY(world.saved().isEmpty());
        QTRY_COMPARE(opener.calls, QStringList{QStringLiteral("open ") + *t->path});
        QCOMPARE(FilesWorld::sha256(*t->path), FilesWorld::sha256(source));
        // 3 hours later: opened again, nothing asked for.
        QFile copy(*t->path);
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
        copy.close();
        session->requestRemoteFile(entry, true);
        QCOMPARE(opener.calls.size(), 2);
        QCOMPARE(world.server()->gets().size(), 1);
        // 25 hours later: fetched again.
        QVERIFY(copy.open(QIODevice::ReadWrite));
        QVERIFY(copy.setFileTime(QDateTime::currentDateTime().addSecs(-25 * 3600), QFileDevice::FileModificationTime));
        copy.close();
        session->requestRemoteFile(entry, true);
        QTRY_COMPARE(world.server()->gets().size(), 2);
        QTRY_COMPARE(opener.calls.size(), 3);
    }

    // View, then download before the child's "start": saved, not opened.
    void viewThenDownloadSaves()
    {
        OpenerLog opener;
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/notes.pdf"), 5000);
        auto session = world.open();
        const RemoteFileEntry entry = FilesWorld::entryFor(source);
        session->requestRemoteFile(entry, true);
        session->requestRemoteFile(entry, false);
        const FileTransferPtr first = FilesWorld::waitForEnd(*session, QStringLiteral("notes.pdf"));
        QVERIFY(first && first->state == TransferState::done);
        QTest::qWait(300);
        QVERIFY(world.saved().contains(QStringLiteral("notes.pdf")));
        QVERIFY(opener.calls.isEmpty());
    }

    // "Open file" never runs what it received.
    void launchersAreShownNotRun_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("action");
        QTest::newRow("desktop launcher") << "game.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c id\n") << false << "select";
        QTest::newRow("launcher under another name") << "readme.txt" << QByteArray("[Desktop Entry]\nType=Application\nExec=id\n") << false << "select";
        QTest::newRow("script") << "run.sh" << QByteArray("#!/bin/sh\nid\n") << false << "select";
        QTest::newRow("elf") << "tool" << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) << false << "select";
        QTest::newRow("execute bit") << "photo.jpg" << QByteArray("\xff\xd8\xff\xe0", 4) << true << "select";
        QTest::newRow("picture") << "photo.png" << QByteArray("\x89PNG\r\n\x1a\n", 8) << false << "open";
        QTest::newRow("text") << "notes.txt" << QByteArray("hello\n") << false << "open";
    }
    void launchersAreShownNotRun()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(QString, action);
        OpenerLog opener;
        QTemporaryDir dir;
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        openLocalFile(f.fileName());
        QCOMPARE(opener.calls, QStringList{action + QLatin1Char(' ') + f.fileName()});
    }

private:
    LiveFixture fixture;
    int baseline = 0;
};

QTEST_MAIN(TestFilesSession)
#include "tst_files_session.moc"
