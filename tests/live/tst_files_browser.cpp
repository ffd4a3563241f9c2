// A file session and a file sent from the remote-control window with
// headless Chromium as the child's computer, behind the family double's
// live-session player: the browser's "hello", listing and "getError" reach
// the session, an announced file is stored once its "end" comes, and a
// file the parent sends arrives at the browser in order with its bytes.
#include "app/home/screen_start_hooks.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_files_session.h"
#include "tests/live/files_fixture.h"
#include "tests/support/browser/browser_live_child.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> parseAll(const QStringList &texts)
{
    QList<QJsonObject> out;
    for (const QString &t : texts)
        out << QJsonDocument::fromJson(t.toUtf8()).object();
    return out;
}

using tlmtest::runTask;

} // namespace

class TestFilesBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("Chromium is not installed");
        QVERIFY(fixture.isValid());
        world = std::make_unique<FilesWorld>(fixture);
        child = std::make_unique<BrowserLiveChild>(*fixture.player, kPc);
        QVERIFY2(child->start(), qPrintable(child->failure()));
    }

    void cleanupTestCase()
    {
        child.reset();
        world.reset();
    }

    void filesFromTheBrowser()
    {
        FilesSession files(*fixture.session, fixture.engine, fixture.device(kPc));
        files.start();
        QTRY_COMPARE_WITH_TIMEOUT(child->channelState(QStringLiteral("files")), QStringLiteral("open"), 30000);
        child->sendText(QStringLiteral("files"),
                        json({{"t", "hello"}, {"access", "full"}, {"platform", "windows"},
                              {"roots", QJsonArray{QJsonObject{{"n", "C:"}, {"p", "C:\\"}, {"d", true}}}}}));
        QTRY_COMPARE(toString(files.phase()), QStringLiteral("FilesPhase.connected"));
        QCOMPARE(files.roots().first().path, QStringLiteral("C:\\"));

        std::optional<FolderListing> listing;
        QCoro::connect(files.listRemoteFolder(QStringLiteral("C:\\Docs")), this, [&](FolderListing l) { listing = l; });
        QTRY_COMPARE(child->texts(QStringLiteral("files")).size(), 1);
        QCOMPARE(parseAll(child->texts(QStringLiteral("files"))).first(),
                 (QJsonObject{{"t", "ls"}, {"req", 1}, {"path", "C:\\Docs"}}));
        child->sendText(QStringLiteral("files"),
                        json({{"t", "ls"}, {"req", 1}, {"path", "C:\\Docs"}, {"parent", "C:\\"},
                              {"entries", QJsonArray{QJsonObject{{"n", "empty.txt"}, {"p", "C:\\Docs\\empty.txt"}, {"s", 0}},
                                                     QJsonObject{{"n", "locked.db"}, {"p", "C:\\Docs\\locked.db"}, {"s", 9}}}}}));
        QTRY_VERIFY(listing);
        QCOMPARE(listing->entries.size(), 2);
        QCOMPARE(listing->parent.value_or(QString()), QStringLiteral("C:\\"));

        // A file the child cannot read, then an empty one it can.
        files.requestRemoteFile(listing->entries.at(1));
        QTRY_COMPARE(child->texts(QStringLiteral("files")).size(), 2);
        child->sendText(QStringLiteral("files"), json({{"t", "getError"}, {"reason", "permission"}}));
        QTRY_COMPARE(files.lastGetError().value_or(QString()), QStringLiteral("permission"));
        files.requestRemoteFile(listing->entries.at(0));
        QVERIFY(!files.lastGetError());
        QTRY_COMPARE(child->texts(QStringLiteral("files")).size(), 3);
        QCOMPARE(parseAll(child->texts(QStringLiteral("files"))).last(), (QJsonObject{{"t", "get"}, {"path", "C:\\Docs\\empty.txt"}}));
        child->sendText(QStringLiteral("files"), json({{"t", "file"}, {"op", "start"}, {"id", 41}, {"name", "empty.txt"}, {"size", 0}}));
        child->sendText(QStringLiteral("files"), json({{"t", "file"}, {"op", "end"}, {"id", 41}}));
        const FileTransferPtr t = FilesWorld::waitForEnd(files, QStringLiteral("empty.txt"));
        QVERIFY(t && t->state == TransferState::done);
        QCOMPARE(QFileInfo(*t->path).size(), 0);
        QCOMPARE(world->saved(), QStringList{QStringLiteral("empty.txt")});
        QTRY_COMPARE(child->texts(QStringLiteral("files")).size(), 4);
        const QJsonObject ok = parseAll(child->texts(QStringLiteral("files"))).last();
        QCOMPARE(ok.value("op").toString(), QStringLiteral("ok"));
        QCOMPARE(ok.value("id").toString(), QStringLiteral("41")); // the child's number, echoed as text
        QCOMPARE(ok.value("path").toString(), *t->path);
        runTask(files.end());
    }

    // The parent sends a file on "ctl": "start", the bytes, "end" reach the
    // browser in order; its "got" and "ok" finish the transfer.
    void fileToTheBrowser()
    {
        RemoteControlSession remote(*fixture.session, fixture.engine, fixture.device(kPc));
        remote.start();
        QTRY_COMPARE_WITH_TIMEOUT(child->channelState(QStringLiteral("ctl")), QStringLiteral("open"), 30000);
        QTRY_VERIFY(remote.transferEngine());
        const QString path = world->writeChildFile(QStringLiteral("outbox/drawing.png"), 700000);
        std::optional<FileTransferPtr> sent;
        QCoro::connect(remote.sendLocalFile(path), this, [&](FileTransferPtr t) { sent = t; });
        QTRY_VERIFY_WITH_TIMEOUT(!child->texts(QStringLiteral("ctl")).isEmpty() &&
                                     parseAll(child->texts(QStringLiteral("ctl"))).last().value("op") == QLatin1String("end"),
                                 20000);
        const QList<QJsonObject> texts = parseAll(child->texts(QStringLiteral("ctl")));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.first().value("op").toString(), QStringLiteral("start"));
        QCOMPARE(texts.first().value("name").toString(), QStringLiteral("drawing.png"));
        QCOMPARE(texts.first().value("size").toInteger(), 700000);
        const QString id = texts.first().value("id").toString();
        child->sendText(QStringLiteral("ctl"), json({{"t", "file"}, {"op", "got"}, {"id", id}, {"bytes", 700000}}));
        child->sendText(QStringLiteral("ctl"), json({{"t", "file"}, {"op", "ok"}, {"id", id}, {"path", "C:\\Users\\Minh\\Downloads\\drawing.png"}}));
        QTRY_VERIFY(sent);
        QCOMPARE(toString((*sent)->state), QStringLiteral("TransferState.done"));
        QCOMPARE((*sent)->bytes, 700000);
        QCOMPARE((*sent)->path.value_or(QString()), QStringLiteral("C:\\Users\\Minh\\Downloads\\drawing.png"));
        remote.dispose();
    }

private:
    LiveFixture fixture;
    std::unique_ptr<FilesWorld> world;
    std::unique_ptr<BrowserLiveChild> child;
};

QTEST_MAIN(TestFilesBrowser)
#include "tst_files_browser.moc"
