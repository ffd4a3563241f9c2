// The file browser as the app opens it from the device's status card, its
// lists, texts and dialogs, and the transfer panel, offscreen against the
// family double's live-session player and its file server.
#include "app/devices/device_action_runner.h"
#include "app/devices/device_status_card.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/live/file_browser_entries.h"
#include "app/live/file_browser_screen.h"
#include "app/live/live_destinations.h"
#include "app/live/transfer_panels.h"
#include "platform/webrtc/media_engine.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

RemoteFileEntry entry(const QString &name, bool dir = false, qint64 size = 0, std::optional<qint64> modified = std::nullopt)
{
    return {name, QStringLiteral("/c/") + name, dir, size, modified};
}

QStringList names(const QList<RemoteFileEntry> &entries)
{
    QStringList out;
    for (const RemoteFileEntry &e : entries)
        out << e.name;
    return out;
}

QString text(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

QList<QWidget *> rows(QWidget *screen)
{
    QList<QWidget *> out;
    for (QWidget *w : screen->findChildren<QWidget *>(QStringLiteral("files.row")))
        if (w->isVisibleTo(screen))
            out << w;
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y(); });
    return out;
}

QWidget *rowNamed(QWidget *screen, const QString &name)
{
    for (QWidget *r : rows(screen))
        if (r->findChild<QLabel *>(QStringLiteral("entry.name"))->text() == name)
            return r;
    return nullptr;
}

FileTransferPtr transfer(TransferState state, qint64 size = 100, qint64 bytes = 50, TransferDir dir = TransferDir::incoming,
                         std::optional<QString> error = std::nullopt, std::optional<QString> path = std::nullopt)
{
    auto t = std::make_shared<FileTransfer>();
    t->id = QString::number(quintptr(t.get()));
    t->name = QStringLiteral("x.pdf");
    t->state = state;
    t->size = size;
    t->bytes = bytes;
    t->dir = dir;
    t->error = error;
    t->path = path;
    return t;
}

} // namespace

class TestFilesScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        registerLiveSessions([this]() -> webrtc::MediaEngine & { return fixture.engine; });
        fixture.root->show();
    }

    void init() { fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer); }

    void cleanup()
    {
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        QTest::qWait(100);
    }

    void sorting_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("name: folders first, case ignored") << int(FsSort::name) << QStringList{"alpha", "Zeta", "b.txt", "C.txt", "d.txt", "e.txt"};
        QTest::newRow("newest: no time goes last") << int(FsSort::newest) << QStringList{"Zeta", "alpha", "d.txt", "C.txt", "b.txt", "e.txt"};
        QTest::newRow("largest: folders by name, equal sizes by name") << int(FsSort::largest) << QStringList{"alpha", "Zeta", "e.txt", "C.txt", "d.txt", "b.txt"};
    }
    void sorting()
    {
        QFETCH(int, sort);
        QFETCH(QStringList, order);
        const QList<RemoteFileEntry> entries{entry("d.txt", false, 50, 3000), entry("Zeta", true, 0, 9000), entry("b.txt", false, 10, 1000),
                                             entry("e.txt", false, 900), entry("alpha", true, 0, 5000), entry("C.txt", false, 50, 2000)};
        QCOMPARE(names(sortEntries(entries, FsSort(sort))), order);
    }

    void icons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dir");
        QTest::addColumn<QString>("icon");
        QTest::newRow("folder named like a picture") << "a.jpg" << true << "folder";
        QTest::newRow("upper-case picture") << "IMG.JPG" << false << "image";
        QTest::newRow("pdf any case") << "Report.PDF" << false << "pdf";
        QTest::newRow("no point") << "notes" << false << "generic";
        QTest::newRow("ends in a point") << "notes." << false << "generic";
        QTest::newRow("last extension counts") << "a.tar.gz" << false << "archive";
        QTest::newRow("video") << "clip.webm" << false << "video";
        QTest::newRow("audio") << "song.flac" << false << "audio";
        QTest::newRow("text") << "essay.pages" << false << "text";
        QTest::newRow("sheet") << "marks.numbers" << false << "spreadsheet";
        QTest::newRow("slides") << "talk.key" << false << "presentation";
        QTest::newRow("package") << "setup.msi" << false << "package";
        QTest::newRow("unknown") << "data.xyz" << false << "generic";
    }
    void icons()
    {
        QFETCH(QString, name);
        QFETCH(bool, dir);
        QFETCH(QString, icon);
        QCOMPARE(toString(fileTypeIcon(entry(name, dir))), icon);
    }

    void details_data()
    {
        QTest::addColumn<bool>("dir");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file with time") << false << qint64(2048) << true << "2 KB · 05/03/2025 09:07";
        QTest::newRow("file without time") << false << qint64(2048) << false << "2 KB";
        QTest::newRow("folder with time") << true << qint64(0) << true << "05/03/2025 09:07";
        QTest::newRow("folder without time") << true << qint64(0) << false << "";
    }
    void details()
    {
        QFETCH(bool, dir);
        QFETCH(qint64, size);
        QFETCH(bool, withTime);
        QFETCH(QString, expected);
        const qint64 at = QDateTime(QDate(2025, 3, 5), QTime(9, 7, 30)).toMSecsSinceEpoch(); // local time
        QCOMPARE(entryDetailsText(entry(QStringLiteral("x"), dir, size, withTime ? std::optional<qint64>(at) : std::nullopt)), expected);
    }

    void folderTitles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("posix") << "/storage/emulated/0/DCIM/" << "DCIM";
        QTest::newRow("windows") << "C:\\Users\\Minh\\Documents" << "Documents";
        QTest::newRow("root only") << "/" << "/";
    }
    void folderTitles()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(folderTitle(path), title);
    }

    // From the status card to a folder and back, as the app does it.
    void browseFromTheStatusCard()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/b.txt"), 10);
        world.writeChildFile(QStringLiteral("Docs/A.pdf"), 2048);
        QDir().mkpath(world.docs + QStringLiteral("/Zoo"));
        DeviceActionRunner runner(fixture.root.get());
        DeviceStatusCard card(*fixture.session, fixture.device(kPc), runner, fixture.root.get());
        card.show();
        QTRY_VERIFY(card.findChild<QWidget *>(QStringLiteral("statusCard.files")));
        auto *button = card.findChild<QWidget *>(QStringLiteral("statusCard.files"));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(fixture.root->findChild<FilesScreen *>());
        auto *screen = fixture.root->findChild<FilesScreen *>();
        QAbstractItemModelTester tester(&screen->entryModel());
        QTRY_COMPARE(toString(screen->session()->phase()), QStringLiteral("FilesPhase.connected"));
        QTRY_COMPARE(text(screen, "files.folderTitle"), QStringLiteral("Places on the device"));
        QCOMPARE(rows(screen).size(), 2);
        QCOMPARE(rowNamed(screen, "Docs")->findChild<QLabel *>("entry.icon")->property("fileIcon").toString(), QStringLiteral("storage"));
        QVERIFY(rowNamed(screen, "Docs")->findChild<QLabel *>("entry.arrow"));
        QTest::mouseClick(rowNamed(screen, "Docs"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->shownEntries()), (QStringList{"Zoo", "A.pdf", "b.txt"}), 15000);
        QTRY_COMPARE(rows(screen).size(), 3);
        QCOMPARE(text(screen, "files.folderTitle"), QStringLiteral("Docs"));
        QCOMPARE(text(screen, "files.folderPath"), world.docs);
        QCOMPARE(rowNamed(screen, "A.pdf")->findChild<QLabel *>("entry.icon")->property("fileIcon").toString(), QStringLiteral("pdf"));
        QVERIFY(rowNamed(screen, "A.pdf")->findChild<QLabel *>("entry.details")->text().startsWith(QStringLiteral("2 KB · ")));
        QVERIFY(rowNamed(screen, "Zoo")->findChild<QToolButton *>("entry.menu"));
        // The download button fetches the file into the save folder.
        rowNamed(screen, "A.pdf")->findChild<QPushButton *>("entry.get")->click();
        QTRY_COMPARE(world.saved(), QStringList{QStringLiteral("A.pdf")});
        QTRY_COMPARE(text(screen, "transfer.text"), QStringLiteral("Saved A.pdf"));
        QVERIFY(screen->findChild<QPushButton *>("transfer.openFolder")->isVisibleTo(screen));
        // Back inside a folder goes up; at the places it closes the screen.
        screen->goBack();
        QTRY_COMPARE(text(screen, "files.folderTitle"), QStringLiteral("Places on the device"));
        QVERIFY(!screen->isFinished());
        screen->goBack();
        QTRY_VERIFY(!fixture.root->findChild<FilesScreen *>());
    }

    // The status view by how the session ended.
    void statusTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("offline") << 409 << "The child’s device is off or offline." << true;
        QTest::newRow("unsupported reads as no answer") << 400 << "The child’s device did not answer. The app there may need updating." << true;
        QTest::newRow("forbidden: no retry") << 403 << "Could not connect to the child’s device. Try again in a few minutes." << false;
        QTest::newRow("ended") << 0 << "The file session has ended." << true;
    }
    void statusTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        FilesWorld world(fixture);
        if (code)
            fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, code);
        FilesScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(800, 600);
        screen.show();
        if (!code) {
            QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
            fixture.player->endFromDevice(*screen.session()->sid());
        }
        QTRY_COMPARE(::text(&screen, "files.statusText"), text);
        QCOMPARE(screen.findChild<QPushButton *>("files.retry")->isVisible(), retry);
        QVERIFY(!screen.findChild<QPushButton *>("files.end")->isVisible());
        if (retry) {
            fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
            screen.findChild<QPushButton *>("files.retry")->click();
            QTRY_COMPARE(::text(&screen, "files.statusText"), QStringLiteral("Connecting to Minh…"));
            QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        }
    }

    void accessNotices_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << "none" << "File access is not turned on yet.";
        QTest::newRow("locked, roots and all") << "locked" << "The child’s device just restarted";
    }
    void accessNotices()
    {
        QFETCH(QString, access);
        QFETCH(QString, key);
        FilesWorld world(fixture);
        fixture.player->setFileServerSetup([access](peer::ChildFileServer &s) { s.setAccess(access); });
        FilesScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.show();
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        QTRY_VERIFY(::text(&screen, "files.access").startsWith(key));
        QVERIFY(screen.findChild<QLabel *>("files.access")->isVisible());
        QVERIFY(rows(&screen).isEmpty());
        QVERIFY(screen.findChild<QPushButton *>("files.end")->isVisible());
    }

    // A listing that comes for a folder left meanwhile is dropped; the
    // folder of a lost session reopens when the app comes back.
    void lastChoiceWinsAndReopens()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/in-docs.txt"), 1);
        FilesScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.show();
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        screen.browseRemoteFolder(world.docs);
        screen.browseRemoteFolder(QString());
        QTest::qWait(400);
        QCOMPARE(screen.currentPath(), QString());
        QCOMPARE(names(screen.shownEntries()), (QStringList{"Docs", "Pictures"}));
        screen.browseRemoteFolder(world.docs);
        QTRY_COMPARE(names(screen.shownEntries()), QStringList{"in-docs.txt"});
        fixture.player->endFromDevice(*screen.session()->sid());
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.ended"));
        FilesSession *old = screen.session();
        screen.onLifecycle(true);
        QVERIFY(screen.session() != old);
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        QTRY_COMPARE(screen.currentPath(), world.docs);
        QTRY_COMPARE(names(screen.shownEntries()), QStringList{"in-docs.txt"});
    }

    // "Download whole folder" is off on every folder row while one runs; "Show size" stays.
    void folderActionsDuringDownload()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/One/a.bin"), 300000);
        world.writeChildFile(QStringLiteral("Docs/Two/b.bin"), 10);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setPauseAfterBytes(65536); });
        FilesScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(800, 600);
        screen.show();
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        screen.browseRemoteFolder(world.docs);
        QTRY_COMPARE(rows(&screen).size(), 2);
        QAction *getOne = rowNamed(&screen, "One")->findChild<QAction *>("entry.getFolder");
        QVERIFY(getOne->isEnabled());
        getOne->trigger();
        QTRY_VERIFY(world.server() && world.server()->isPaused());
        QTRY_COMPARE(text(&screen, "files.folderText"), QStringLiteral("Downloading folder: 0/1 files"));
        QVERIFY(screen.findChild<QPushButton *>("files.stop")->isVisible());
        QCOMPARE(text(&screen, "transfer.text"), QStringLiteral("Receiving a.bin"));
        QVERIFY(screen.findChild<QProgressBar *>("transfer.progress")->isVisible());
        for (QWidget *r : rows(&screen)) {
            QVERIFY(!r->findChild<QAction *>("entry.getFolder")->isEnabled());
            QVERIFY(r->findChild<QAction *>("entry.size")->isEnabled());
        }
        world.server()->resume();
        QTRY_VERIFY(!screen.session()->folderDownload());
        QTRY_VERIFY(rowNamed(&screen, "Two")->findChild<QAction *>("entry.getFolder")->isEnabled());
        QVERIFY(!screen.findChild<QWidget *>("files.folderRow")->isVisible());
        QCOMPARE(world.saved(), QStringList{QStringLiteral("One/a.bin")});
    }

    // Save location: pick a folder, then back to the default.
    void saveFolderPickAndReset()
    {
        FilesWorld world(fixture);
        QTemporaryDir picked;
        setFilesSaveFolderSetting(std::nullopt);
        QStringList asked;
        setDirectoryPickerForTesting([&](QString title, QString) -> QCoro::Task<std::optional<QString>> {
            asked << title;
            co_return picked.path();
        });
        FilesScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.show();
        QTRY_COMPARE(toString(screen.session()->phase()), QStringLiteral("FilesPhase.connected"));
        QTRY_VERIFY(screen.findChild<QPushButton *>("files.saveTo")->isVisible());
        screen.findChild<QPushButton *>("files.saveTo")->click();
        QTRY_VERIFY(fixture.root->findChild<SaveFolderDialog *>());
        auto *dialog = fixture.root->findChild<SaveFolderDialog *>();
        QTRY_COMPARE(text(dialog, "saveTo.now"), QStringLiteral("Saving to: Downloads › Tarnevolt Lumenfold"));
        QVERIFY(!dialog->findChild<QPushButton *>("saveTo.reset"));
        dialog->findChild<QPushButton *>("saveTo.pick")->click();
        QTRY_COMPARE(filesSaveFolderSetting().value_or(QString()), picked.path());
        QCOMPARE(asked, QStringList{QStringLiteral("Save location")});
        QCOMPARE(openPreferences()->getString(QLatin1String(kFilesSaveDirKey)).value_or(QString()), picked.path());
        QTRY_VERIFY(!fixture.root->findChild<SaveFolderDialog *>());
        screen.findChild<QPushButton *>("files.saveTo")->click();
        QTRY_VERIFY(fixture.root->findChild<SaveFolderDialog *>());
        dialog = fixture.root->findChild<SaveFolderDialog *>();
        QTRY_COMPARE(text(dialog, "saveTo.now"), QStringLiteral("Saving to: ") + picked.path());
        dialog->findChild<QPushButton *>("saveTo.reset")->click();
        QTRY_VERIFY(!filesSaveFolderSetting());
        QVERIFY(!openPreferences()->getString(QLatin1String(kFilesSaveDirKey)));
        setDirectoryPickerForTesting({});
    }

    void panelRows_data()
    {
        QTest::addColumn<QList<int>>("states"); // TransferState per transfer, in list order
        QTest::addColumn<QList<int>>("shown");  // indexes shown
        QTest::newRow("five running: first three") << QList<int>{0, 0, 0, 0, 0} << QList<int>{0, 1, 2};
        QTest::newRow("none running: the last finished") << QList<int>{1, 3, 2} << QList<int>{2};
        QTest::newRow("one running, two finished") << QList<int>{1, 0, 3} << QList<int>{1, 2};
        QTest::newRow("empty") << QList<int>{} << QList<int>{};
    }
    void panelRows()
    {
        QFETCH(QList<int>, states);
        QFETCH(QList<int>, shown);
        QList<FileTransferPtr> list;
        for (int s : states)
            list << transfer(TransferState(s));
        QList<int> got;
        for (const FileTransferPtr &t : chooseTransferRows(list))
            got << int(list.indexOf(t));
        QCOMPARE(got, shown);
    }

    void rowTexts_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<FileTransferPtr>("transfer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("indeterminate");
        QTest::addColumn<bool>("openButtons");
        const int files = int(TransferRowWidget::Style::files);
        const int remote = int(TransferRowWidget::Style::remote);
        QTest::newRow("panel running") << files << transfer(TransferState::running) << "Receiving x.pdf" << "" << false << false;
        QTest::newRow("panel empty file running") << files << transfer(TransferState::running, 0, 0) << "Receiving x.pdf" << "" << true << false;
        QTest::newRow("panel saved") << files << transfer(TransferState::done, 1, 1, TransferDir::incoming, {}, "/d/x.pdf") << "Saved x.pdf" << "" << false << true;
        QTest::newRow("panel saved, no path yet") << files << transfer(TransferState::done) << "Saved x.pdf" << "" << false << false;
        QTest::newRow("panel too large") << files << transfer(TransferState::failed, 1, 0, TransferDir::incoming, "tooLarge") << "The file is too large (at most 500 MB)." << "" << false << false;
        QTest::newRow("panel busy reads as failed") << files << transfer(TransferState::failed, 1, 0, TransferDir::incoming, "busy") << "Error: x.pdf" << "" << false << false;
        QTest::newRow("panel cancelled") << files << transfer(TransferState::cancelled) << "Cancelled: x.pdf" << "" << false << false;
        QTest::newRow("remote sending") << remote << transfer(TransferState::running, 10, 5, TransferDir::outgoing) << "Sending x.pdf" << "" << false << false;
        QTest::newRow("remote sent with path") << remote << transfer(TransferState::done, 1, 1, TransferDir::outgoing, {}, "C:\\k\\x.pdf") << "Sent x.pdf" << "Saved on your child's computer: C:\\k\\x.pdf" << false << false;
        QTest::newRow("remote sent, no path") << remote << transfer(TransferState::done, 1, 1, TransferDir::outgoing) << "Sent x.pdf" << "Your child's computer received the file." << false << false;
        QTest::newRow("remote busy") << remote << transfer(TransferState::failed, 1, 0, TransferDir::outgoing, "busy") << "Another file is transferring, try again." << "" << false << false;
        QTest::newRow("remote received") << remote << transfer(TransferState::done, 1, 1, TransferDir::incoming, {}, "/d/x.pdf") << "Received x.pdf" << "Saved to: /d/x.pdf" << false << true;
    }
    void rowTexts()
    {
        QFETCH(int, style);
        QFETCH(FileTransferPtr, transfer);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(bool, indeterminate);
        QFETCH(bool, openButtons);
        QWidget host;
        auto *row = new TransferRowWidget(transfer, TransferRowWidget::Style(style), {}, {}, &host);
        host.show();
        QCOMPARE(::text(row, "transfer.text"), text);
        if (auto *d = row->findChild<QLabel *>("transfer.detail"))
            QCOMPARE(d->isVisible() ? d->text() : QString(), detail);
        auto *bar = row->findChild<QProgressBar *>("transfer.progress");
        QCOMPARE(bar->isVisible(), transfer->state == TransferState::running);
        QCOMPARE(bar->maximum() == 0, indeterminate);
        QCOMPARE(row->findChild<QPushButton *>("transfer.openFolder")->isVisible(), openButtons);
        if (auto *open = row->findChild<QPushButton *>("transfer.openFile"))
            QCOMPARE(open->isVisible(), openButtons);
    }

    // Closed mid-start: one "end", nothing of the media layer left.
    void teardownMidStart()
    {
        FilesWorld world(fixture);
        fixture.player->setFilesRoot({});
        const int before = webrtc::MediaEngine::liveObjectCount();
        auto *screen = new FilesScreen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen->show();
        QTRY_VERIFY(screen->session()->peerConnection());
        const QString sid = *screen->session()->sid();
        const int ends = int(fixture.parentFrames(QStringLiteral("end")).size());
        delete screen;
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("end")).size(), ends + 1);
        QCOMPARE(fixture.parentFrames(QStringLiteral("end")).last().value("sid").toString(), sid);
        fixture.player->endFromDevice(sid);
        QTRY_COMPARE_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount(), before, 12000);
    }

private:
    LiveFixture fixture;
};

QTEST_MAIN(TestFilesScreen)
#include "tst_files_screen.moc"
