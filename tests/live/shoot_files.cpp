// Screenshots of the file browser, its transfer panel, the save-folder
// dialog and the remote-control transfer list under the theme (not a test;
// run under Xvfb with TLM_SCREENSHOT_DIR set).
#include "app/home/screen_start_hooks.h"
#include "app/kit/language_choice.h"
#include "app/kit/root_application.h"
#include "app/live/file_browser_screen.h"
#include "app/live/live_destinations.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_transfer_overlay.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

void shoot(LiveFixture &f, const QString &name, int ms = 800)
{
    QTest::qWait(ms);
    tlmtest::saveScreenshot(f.root->window(), name);
}

// The whole screen, so that an open menu (a window of its own) shows too.
void shootScreen(const QString &name, int ms = 800)
{
    QTest::qWait(ms);
    const QString dir = tlmtest::screenshotFolder();
    if (!dir.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A folder of many files, at its start and at its end, then the sort menu
// open over it.
void shootLargeFolder(LiveFixture &f, FilesWorld &world, const QString &suffix)
{
    auto *files = new FilesScreen(*f.session, f.engine, f.device(QStringLiteral("dev-pc-minh")));
    openFullPage(files, f.root.get());
    (void)QTest::qWaitFor([&] { return files->session()->phase() == FilesPhase::connected; }, 20000);
    files->browseRemoteFolder(world.childRoot.filePath(QStringLiteral("Docs/Big/d0")));
    (void)QTest::qWaitFor([&] { return !files->isLoading(); }, 20000);
    shoot(f, QStringLiteral("files-large-folder") + suffix);
    if (auto *list = files->findChild<QAbstractItemView *>(QStringLiteral("files.list")))
        list->scrollToBottom();
    shoot(f, QStringLiteral("files-large-folder-end") + suffix);
    auto *sort = files->findChild<QToolButton *>(QStringLiteral("files.sort"));
    sort->menu()->popup(sort->mapToGlobal(QPoint(0, sort->height())));
    shootScreen(QStringLiteral("files-sort-menu") + suffix);
    sort->menu()->close();
    files->close();
    QTest::qWait(300);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LiveFixture f;
    if (!f.isValid())
        return 1;
    f.root->resize(1000, 720);
    f.root->show();
    const QString pc = QStringLiteral("dev-pc-minh");
    FilesWorld world(f);
    world.writeChildFile(QStringLiteral("Docs/Homework/maths.txt"), 1200);
    world.writeChildFile(QStringLiteral("Docs/Report.pdf"), 180000);
    world.writeChildFile(QStringLiteral("Docs/beach.jpg"), 2400000);
    world.writeChildFile(QStringLiteral("Docs/timetable.csv"), 900);
    world.writeChildFile(QStringLiteral("Docs/song.mp3"), 4100000);
    world.writeChildFile(QStringLiteral("Docs/Trip/day 1.png"), 700000);
    world.writeChildFile(QStringLiteral("Docs/Trip/day 2.png"), 3000000);
    world.writeChildFile(QStringLiteral("Docs/Trip/day 3.png"), 3000000);
    world.writeChildFile(QStringLiteral("Docs/game-setup.exe"), 900000);

    // A folder of 25,000 files: the child sends as many as one listing
    // message carries, and says there are more.
    f.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setSyntheticFolder(QStringLiteral("Docs/Big"), 1, 25000); });
    shootLargeFolder(f, world, QString());
    chooseLanguage(QStringLiteral("ar"));
    shootLargeFolder(f, world, QStringLiteral("-arabic"));
    chooseLanguage(QStringLiteral("en"));
    f.player->setFileServerSetup({});

    // At the places, then inside a folder.
    auto *files = new FilesScreen(*f.session, f.engine, f.device(pc));
    openFullPage(files, f.root.get());
    (void)QTest::qWaitFor([&] { return files->session()->phase() == FilesPhase::connected; }, 20000);
    shoot(f, QStringLiteral("files-places"));
    files->browseRemoteFolder(world.docs);
    (void)QTest::qWaitFor([&] { return !files->isLoading(); }, 20000);
    shoot(f, QStringLiteral("files-folder"));

    // The panel: a folder download held on its first file, with that file running.
    world.server()->setPauseAfterBytes(400000);
    RemoteFileEntry trip = FilesWorld::entryFor(world.docs + QStringLiteral("/Trip"));
    QCoro::connect(files->session()->downloadRemoteFolder(trip), files, [] {});
    (void)QTest::qWaitFor([&] { return world.server()->isPaused() && !files->session()->transfers().isEmpty(); }, 20000);
    shoot(f, QStringLiteral("files-panel-folder-download"), 1200);
    world.server()->resume();
    (void)QTest::qWaitFor([&] { return !files->session()->folderDownload(); }, 20000);

    // The save-folder dialog.
    setFilesSaveFolderSetting(std::nullopt);
    files->findChild<QPushButton *>(QStringLiteral("files.saveTo"))->click();
    shoot(f, QStringLiteral("files-save-folder-dialog"));
    if (auto *dialog = f.root->findChild<SaveFolderDialog *>())
        dialog->close();
    QTest::qWait(300);
    files->close();
    QTest::qWait(300);

    // Arabic, mirrored, inside the folder.
    chooseLanguage(QStringLiteral("ar"));
    auto *arabic = new FilesScreen(*f.session, f.engine, f.device(pc));
    openFullPage(arabic, f.root.get());
    (void)QTest::qWaitFor([&] { return arabic->session()->phase() == FilesPhase::connected; }, 20000);
    arabic->browseRemoteFolder(world.docs);
    (void)QTest::qWaitFor([&] { return !arabic->isLoading(); }, 20000);
    shoot(f, QStringLiteral("files-folder-arabic"));
    arabic->close();
    chooseLanguage(QStringLiteral("en"));
    QTest::qWait(300);

    // The remote-control transfer list: a file sent, a file coming.
    const QString source = world.writeChildFile(QStringLiteral("Docs/drawing.png"), 3000000);
    f.player->setFileServerSetup([source](peer::ChildFileServer &s) {
        s.setPickFile(source);
        s.setPauseAfterBytes(1200000);
    });
    const QString sendPath = world.writeChildFile(QStringLiteral("outbox/homework.pdf"), 800000);
    setFilePickerForTesting([sendPath](QString) -> QCoro::Task<std::optional<QString>> { co_return sendPath; });
    auto *remote = new RemoteControlScreen(*f.session, f.engine, f.device(pc));
    remote->setFullScreenSwitch([](bool) {});
    openFullPage(remote, f.root.get());
    (void)waitForPhase(*remote->session(), RcPhase::connected);
    (void)QTest::qWaitFor([&] { return f.player->lastFileServer(QStringLiteral("ctl")) != nullptr; }, 20000);
    remote->findChild<QAction *>(QStringLiteral("more.send"))->trigger();
    (void)QTest::qWaitFor([&] { return !remote->session()->transfers().isEmpty() &&
                                       remote->session()->transfers().first()->state == TransferState::done; }, 20000);
    remote->findChild<QAction *>(QStringLiteral("more.get"))->trigger();
    (void)QTest::qWaitFor([&] { return remote->session()->transfers().size() >= 2; }, 20000);
    shoot(f, QStringLiteral("remote-transfer-overlay"), 1500);
    if (peer::ChildFileServer *s = f.player->lastFileServer(QStringLiteral("ctl")))
        s->resume();
    (void)QTest::qWaitFor([&] { return remote->session()->transfers().size() >= 2 &&
                                       remote->session()->transfers().last()->state == TransferState::done; }, 20000);
    shoot(f, QStringLiteral("remote-transfer-received"));
    setFilePickerForTesting({});
    remote->close();
    QTest::qWait(300);
    return 0;
}
