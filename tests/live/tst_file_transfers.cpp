// Files from a child's folder to the parent's save folder over a real
// "files" data channel (loopback webrtcbin, the player's file server):
// byte-exact copies, acknowledgements, the size limit, and every fault
// leaving neither a final-named file nor a part file behind.
#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_protocol.h"
#include "app/live/file_transfer_sink.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

QList<qint64> gotBytes(const peer::ChildFileServer &server)
{
    QList<qint64> out;
    for (const QJsonObject &m : server.received("file", "got"))
        out << m.value("bytes").toInteger();
    return out;
}

QStringList childErrors(const peer::ChildFileServer &server)
{
    QStringList out;
    for (const QJsonObject &m : server.received("file", "error"))
        out << m.value("reason").toString();
    return out;
}

} // namespace

class TestFileTransfers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
    }

    void cleanup()
    {
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        QTest::qWait(100);
    }

    void byteExact_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("acks");
        QTest::newRow("empty") << qint64(0) << QList<qint64>{};
        QTest::newRow("one byte") << qint64(1) << QList<qint64>{1};
        QTest::newRow("one chunk") << qint64(16384) << QList<qint64>{16384};
        QTest::newRow("a million") << qint64(1000000) << QList<qint64>{262144, 524288, 786432, 1000000};
        QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << QList<qint64>{};
    }
    void byteExact()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, acks);
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/data.bin"), size);
        auto session = world.open();
        QCOMPARE(toString(session->phase()), QStringLiteral("FilesPhase.connected"));
        session->requestRemoteFile(FilesWorld::entryFor(source));
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("data.bin"), 60000);
        QVERIFY(t);
        QCOMPARE(toString(t->state), QStringLiteral("TransferState.done"));
        QCOMPARE(t->bytes, size);
        QCOMPARE(world.saved(), QStringList{QStringLiteral("data.bin")});
        QCOMPARE(*t->path, QDir(world.saveDir.path()).filePath(QStringLiteral("data.bin")));
        QCOMPARE(FilesWorld::sha256(*t->path), FilesWorld::sha256(source));
        QCOMPARE(QFileInfo(*t->path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions{});
        QTRY_COMPARE(world.server()->received("file", "ok").size(), 1);
        QCOMPARE(world.server()->received("file", "ok").first().value("path").toString(), *t->path);
        if (!acks.isEmpty() || size == 0)
            QCOMPARE(gotBytes(*world.server()), acks);
        else
            QCOMPARE(gotBytes(*world.server()).last(), size);
    }

    // Announced sizes against what arrives: the limit, too many bytes, too few.
    void announcedSizes_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QString>("childGets"); // "error:<reason>" or "cancel"
        QTest::addColumn<QString>("state");     // of the parent's record, "" when none was made
        QTest::newRow("the limit is accepted, then short") << qint64(524288000) << "error:io" << "TransferState.failed";
        QTest::newRow("one more is too large") << qint64(524288001) << "error:tooLarge" << "";
        QTest::newRow("negative is too large") << qint64(-1) << "error:tooLarge" << "";
        QTest::newRow("too many bytes") << qint64(1000) << "cancel" << "TransferState.cancelled";
        QTest::newRow("end short") << qint64(300000) << "error:io" << "TransferState.failed";
    }
    void announcedSizes()
    {
        QFETCH(qint64, announced);
        QFETCH(QString, childGets);
        QFETCH(QString, state);
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/odd.bin"), 200000);
        fixture.player->setFileServerSetup([announced](peer::ChildFileServer &s) { s.setAnnouncedSize(QStringLiteral("odd.bin"), announced); });
        auto session = world.open();
        session->requestRemoteFile(FilesWorld::entryFor(source));
        peer::ChildFileServer *server = world.server();
        if (childGets == QLatin1String("cancel")) {
            QTRY_COMPARE(server->received("file", "cancel").size(), 1);
        } else {
            QTRY_COMPARE(childErrors(*server), QStringList{childGets.mid(6)});
        }
        QTest::qWait(200);
        if (state.isEmpty()) {
            QVERIFY(session->transfers().isEmpty());
        } else {
            QCOMPARE(session->transfers().size(), 1);
            QCOMPARE(toString(session->transfers().first()->state), state);
        }
        QCOMPARE(world.saved(), QStringList{});
    }

    // A second "start" while a file runs is refused; the first goes on intact.
    void secondStartIsBusy()
    {
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/first.bin"), 600000);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setPauseAfterBytes(163840); });
        auto session = world.open();
        session->requestRemoteFile(FilesWorld::entryFor(source));
        QTRY_VERIFY(world.server()->isPaused());
        // Meanwhile: only the part file, never the final name.
        QTRY_COMPARE(world.saved(), QStringList{QStringLiteral("first.bin.part")});
        world.server()->sendText({{"t", "file"}, {"op", "start"}, {"id", "other"}, {"name", "second.bin"}, {"size", 10}});
        QTRY_COMPARE(world.server()->received("file", "error").size(), 1);
        QCOMPARE(world.server()->received("file", "error").first(),
                 (QJsonObject{{"t", "file"}, {"op", "error"}, {"id", "other"}, {"reason", "busy"}}));
        world.server()->resume();
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("first.bin"));
        QVERIFY(t && t->state == TransferState::done);
        QCOMPARE(FilesWorld::sha256(*t->path), FilesWorld::sha256(source));
        QCOMPARE(session->transfers().size(), 1);
        QCOMPARE(world.saved(), QStringList{QStringLiteral("first.bin")});
    }

    // Faults on the parent's side and on the way: nothing stays behind.
    void faultsLeaveNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("childGets");
        QTest::newRow("no save folder") << "noSink" << "refused" << "error:refused";
        QTest::newRow("failing write") << "write" << "io" << "error:io";
        QTest::newRow("channel dropped") << "drop" << "closed" << "";
        QTest::newRow("parent cancels") << "cancel" << "" << "cancel";
    }
    void faultsLeaveNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        QFETCH(QString, childGets);
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/f.bin"), 1000000);
        if (fault == QLatin1String("noSink")) {
            // The save folder would be below a plain file: it cannot be made.
            QFile plain(world.saveDir.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            setFilesSaveFolderSetting(world.saveDir.filePath(QStringLiteral("plain/below")));
        }
        fixture.player->setFileServerSetup([fault](peer::ChildFileServer &s) {
            if (fault == QLatin1String("drop"))
                s.setDropAfterBytes(327680);
            if (fault == QLatin1String("cancel"))
                s.setPauseAfterBytes(327680);
        });
        auto session = world.open();
        if (fault == QLatin1String("write")) {
            session->setSinkHookForTesting([](TransferSink &sink) {
                int writes = 0;
                sink.setWriterForTesting([writes](int, const QByteArray &) mutable { return ++writes < 3; });
            });
        }
        session->requestRemoteFile(FilesWorld::entryFor(source));
        if (fault == QLatin1String("cancel")) {
            QTRY_VERIFY(world.server()->isPaused());
            QTRY_COMPARE(session->transfers().size(), 1);
            session->cancelTransfer(session->transfers().first());
        }
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("f.bin"));
        QVERIFY(t);
        QCOMPARE(t->error.value_or(QString()), error);
        if (childGets == QLatin1String("cancel"))
            QTRY_COMPARE(world.server()->received("file", "cancel").size(), 1);
        else if (!childGets.isEmpty())
            QTRY_COMPARE(childErrors(*world.server()), QStringList{childGets.mid(6)});
        if (fault == QLatin1String("drop"))
            QTRY_COMPARE(toString(session->phase()), QStringLiteral("FilesPhase.ended"));
        QTest::qWait(100);
        const QStringList left = world.saved();
        QVERIFY2(left.isEmpty() || left == QStringList{QStringLiteral("plain")}, qPrintable(left.join(',')));
    }

    // A part file that stands already (another transfer's, or a stale one)
    // is neither emptied nor reused, and a file that appears at the final
    // name meanwhile is never replaced.
    void neverTouchesWhatStands()
    {
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/same.txt"), 400000);
        QFile stale(world.saveDir.filePath(QStringLiteral("same.txt.part")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("someone else's bytes");
        stale.close();
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setPauseAfterBytes(163840); });
        auto session = world.open();
        session->requestRemoteFile(FilesWorld::entryFor(source));
        QTRY_VERIFY(world.server()->isPaused());
        // The parent's own copy of "same (2).txt" appears while the file runs.
        QFile mine(world.saveDir.filePath(QStringLiteral("same (2).txt")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
        mine.close();
        world.server()->resume();
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("same.txt"));
        QVERIFY(t && t->state == TransferState::done);
        QCOMPARE(QFileInfo(*t->path).fileName(), QStringLiteral("same (3).txt"));
        QCOMPARE(FilesWorld::sha256(*t->path), FilesWorld::sha256(source));
        QFile check(mine.fileName());
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("mine"));
        QFile staleCheck(stale.fileName());
        QVERIFY(staleCheck.open(QIODevice::ReadOnly));
        QCOMPARE(staleCheck.readAll(), QByteArray("someone else's bytes"));
    }

    // Two engines receive the same name at once: two intact files.
    void twoEnginesSameName()
    {
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/report.pdf"), 700000);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setPauseAfterBytes(262144); });
        auto first = world.open();
        peer::ChildFileServer *firstServer = world.server();
        auto second = world.open();
        peer::ChildFileServer *secondServer = world.server();
        QVERIFY(firstServer && secondServer && firstServer != secondServer);
        first->requestRemoteFile(FilesWorld::entryFor(source));
        second->requestRemoteFile(FilesWorld::entryFor(source));
        QTRY_VERIFY(firstServer->isPaused() && secondServer->isPaused());
        secondServer->resume();
        firstServer->resume();
        const FileTransferPtr a = FilesWorld::waitForEnd(*first, QStringLiteral("report.pdf"));
        const FileTransferPtr b = FilesWorld::waitForEnd(*second, QStringLiteral("report.pdf"));
        QVERIFY(a && b && a->state == TransferState::done && b->state == TransferState::done);
        QCOMPARE(world.saved(), (QStringList{QStringLiteral("report (2).pdf"), QStringLiteral("report.pdf")}));
        QCOMPARE(FilesWorld::sha256(*a->path), FilesWorld::sha256(source));
        QCOMPARE(FilesWorld::sha256(*b->path), FilesWorld::sha256(source));
    }

    // Names from the child never lead out of the save folder.
    void namesStayInTheSaveFolder()
    {
        FilesWorld world(fixture);
        const QString source = world.writeChildFile(QStringLiteral("Docs/x.txt"), 100);
        auto session = world.open();
        world.server()->sendFile(source, QStringLiteral("../../escape.txt"));
        const FileTransferPtr t = FilesWorld::waitForEnd(*session, QStringLiteral("escape.txt"));
        QVERIFY(t && t->state == TransferState::done);
        QCOMPARE(world.saved(), QStringList{QStringLiteral("escape.txt")});
        QCOMPARE(QDir(world.saveDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("escape.txt")});
        QVERIFY(!QFileInfo::exists(QDir(world.saveDir.path()).filePath(QStringLiteral("../../escape.txt"))));
    }

    // A folder download writes below the save folder only through real
    // folders: a level that is a symbolic link is refused, wherever it is.
    void subfoldersNeverFollowLinks_data()
    {
        QTest::addColumn<QString>("link");      // below the save folder, to a folder outside
        QTest::addColumn<QString>("subfolder"); // asked for by the download
        QTest::newRow("first level") << "Photos" << "Photos";
        QTest::newRow("deeper level") << "Trip/Photos" << "Trip/Photos/Day 1";
        QTest::newRow("last level") << "Trip/Day 1" << "Trip/Day 1";
    }
    void subfoldersNeverFollowLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, subfolder);
        QTemporaryDir save;
        QTemporaryDir outside;
        QVERIFY(save.isValid() && outside.isValid());
        const QString at = QDir(save.path()).filePath(link);
        QVERIFY(QDir().mkpath(QFileInfo(at).path()));
        QVERIFY(QFile::link(outside.path(), at));
        QVERIFY(!resolveSaveSink(QStringLiteral("a.jpg"), save.path(), subfolder));
        QVERIFY(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        // Real folders are made as before.
        const auto sink = resolveSaveSink(QStringLiteral("a.jpg"), save.path(), QStringLiteral("Other/Day 2"));
        QVERIFY(sink);
        QCOMPARE(sink->finalPath(), QDir(save.path()).filePath(QStringLiteral("Other/Day 2/a.jpg")));
    }

    // Long names in any script are saved, also when taken already.
    void longNamesCanBeSaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("120 CJK characters") << QStringLiteral("漢").repeated(120);
        QTest::newRow("CJK with extension") << QStringLiteral("漢").repeated(119) + ".jpg";
        QTest::newRow("emoji") << QStringLiteral("\U0001F600").repeated(100) + ".png";
    }
    void longNamesCanBeSaved()
    {
        QFETCH(QString, name);
        QTemporaryDir save;
        QVERIFY(save.isValid());
        const auto first = TransferSink::reserve(save.path(), safeLocalName(name));
        const auto second = TransferSink::reserve(save.path(), safeLocalName(name));
        QVERIFY(first && second);
        QVERIFY(QFileInfo::exists(first->partPath()) && QFileInfo::exists(second->partPath()));
        QVERIFY(first->finalPath() != second->finalPath());
    }

    // No folder chosen (or reset): Downloads, then Documents, below the product's name.
    void defaultSaveFolder()
    {
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(filesSaveFolder(std::nullopt), QDir(downloads).filePath(QStringLiteral("Tarnevolt Lumenfold")));
        QCOMPARE(filesSaveFolder(QString()), QDir(downloads).filePath(QStringLiteral("Tarnevolt Lumenfold")));
        QCOMPARE(filesSaveFolder(QStringLiteral("/data/kids")), QStringLiteral("/data/kids"));
    }

    // The view folder: private to the user, in the user's own place.
    void viewFolderIsPrivate()
    {
        setFilesViewFolderForTesting({});
        const QString folder = filesViewFolder();
        QVERIFY(!folder.isEmpty());
        // In the user's own cache (wherever HOME is), never the shared temp folder.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QVERIFY2(folder.startsWith(cache + QLatin1Char('/')), qPrintable(folder));
        QVERIFY(QFileInfo(folder).absolutePath() != QDir::tempPath());
        QCOMPARE(QFileInfo(folder).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
                 QFileDevice::Permissions{});
        QCOMPARE(QFileInfo(folder).ownerId(), ::getuid());
    }

private:
    LiveFixture fixture;
};

QTEST_MAIN(TestFileTransfers)
#include "tst_file_transfers.moc"
