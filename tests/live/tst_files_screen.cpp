// The file browser as the app opens it from the device's status card, its
// lists, texts and dialogs, and the transfer panel, offscreen against the
// family double's live-session player and its file server.
#include "app/devices/device_action_runner.h"
#include "app/devices/device_status_card.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/formatting.h"
#include "app/kit/language_choice.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/live/file_browser_entries.h"
#include "app/live/file_browser_list.h"
#include "app/live/file_browser_screen.h"
#include "app/live/live_destinations.h"
#include "app/live/remote_view_text.h"
#include "app/live/transfer_panels.h"
#include "platform/webrtc/media_engine.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"
#include "tests/support/plain_text_scan.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

#include <numeric>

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

RemoteEntryList *listOf(QWidget *screen)
{
    return screen->findChild<RemoteEntryList *>(QStringLiteral("files.list"));
}

// The rows the parent sees: the list's rows while the list is shown.
QStringList rows(QWidget *screen)
{
    QStringList out;
    RemoteEntryList *list = listOf(screen);
    if (!list || !list->isVisibleTo(screen))
        return out;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        out << list->model()->index(i, 0).data().toString();
    return out;
}

QModelIndex rowNamed(QWidget *screen, const QString &name)
{
    RemoteEntryList *list = listOf(screen);
    const int row = list ? list->entryModel()->rowOfName(name) : -1;
    return row < 0 ? QModelIndex() : list->model()->index(row, 0);
}

QVariant roleOf(QWidget *screen, const QString &name, int role)
{
    return rowNamed(screen, name).data(role);
}

// Clicks a row where the parent would: on its name, or on its trailing button.
bool clickRow(QWidget *screen, const QString &name, bool trailing = false)
{
    RemoteEntryList *list = listOf(screen);
    const QModelIndex index = rowNamed(screen, name);
    if (!index.isValid())
        return false;
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    if (!list->viewport()->rect().intersects(rect))
        return false;
    const QPoint at = trailing ? list->entryDelegate()->trailingRect(list, index).center() : QPoint(rect.left() + 80, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// The folder menu opened from a row, once it shows.
QMenu *openRowMenu(QWidget *screen, const QString &name)
{
    auto *menu = screen->findChild<QMenu *>(QStringLiteral("entry.menu"));
    if (!menu || !clickRow(screen, name, true) || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 20000))
        return nullptr;
    return menu;
}

QAction *menuAction(QMenu *menu, const QString &name)
{
    return menu ? menu->findChild<QAction *>(name) : nullptr;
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

// Opens the file browser as the app does it: the device's status card's
// action, through the registered destination.
struct FromCard {
    explicit FromCard(LiveFixture &f) : fixture(f) {}
    ~FromCard() { close(); }
    FilesScreen *open()
    {
        runner = std::make_unique<DeviceActionRunner>(fixture.root.get());
        card = std::make_unique<DeviceStatusCard>(*fixture.session, fixture.device(kPc), *runner, fixture.root.get());
        card->show();
        if (!QTest::qWaitFor([this] { return card->findChild<QWidget *>(QStringLiteral("statusCard.files")) != nullptr; }, 20000))
            return nullptr;
        QTest::mouseClick(card->findChild<QWidget *>(QStringLiteral("statusCard.files")), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return fixture.root->findChild<FilesScreen *>() != nullptr; }, 20000))
            return nullptr;
        screen = fixture.root->findChild<FilesScreen *>();
        if (!QTest::qWaitFor([this] { return screen && screen->session()->phase() == FilesPhase::connected; }, 20000))
            return nullptr;
        return screen;
    }
    void close()
    {
        if (screen)
            screen->close();
        (void)QTest::qWaitFor([this] { return !fixture.root->findChild<FilesScreen *>(); }, 20000);
        card.reset();
        runner.reset();
    }
    LiveFixture &fixture;
    std::unique_ptr<DeviceActionRunner> runner;
    std::unique_ptr<DeviceStatusCard> card;
    QPointer<FilesScreen> screen;
};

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
        chooseLanguage(QStringLiteral("en"));
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        QTest::qWait(100);
    }

    // A listing cut short ends in one more row that says so; clicking it
    // does nothing.
    void moreRow()
    {
        FilesWorld world(fixture);
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
            world.writeChildFile(QStringLiteral("Docs/") + QLatin1String(name), 10);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setListingLimit(3); });
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        QAbstractItemModelTester tester(&screen->entryModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        screen->browseRemoteFolder(world.docs);
        const QString more = QStringLiteral("This folder has too many items; showing the first 2000.");
        QTRY_COMPARE(rows(screen), (QStringList{"a.txt", "b.txt", "c.txt", more}));
        RemoteEntryList *list = listOf(screen);
        const QModelIndex last = list->model()->index(3, 0);
        QVERIFY(last.data(RemoteEntryModel::MoreRole).toBool());
        QVERIFY(!(last.flags() & Qt::ItemIsSelectable));
        QTRY_VERIFY(!list->visualRect(last).isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
        QTest::qWait(300);
        QVERIFY(!fixture.root->findChild<FileChoiceDialog *>());
        QCOMPARE(screen->currentPath(), world.docs);
        // The keyboard stops on the last entry, not on the note.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("c.txt"));
        opened.close();
    }

    // The sort menu marks the chosen order; choosing another moves the mark
    // and reorders the rows.
    void sortMenuMarksTheChosenSort()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/a-small.txt"), 10);
        world.writeChildFile(QStringLiteral("Docs/z-big.txt"), 5000);
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        screen->browseRemoteFolder(world.docs);
        QTRY_COMPARE(rows(screen), (QStringList{"a-small.txt", "z-big.txt"}));
        auto *button = screen->findChild<QToolButton *>("files.sort");
        QVERIFY(button->isVisible());
        QCOMPARE(button->toolTip(), QStringLiteral("Sort"));
        QMenu *menu = button->menu();
        const auto texts = [menu](bool checkedOnly) {
            QStringList out;
            for (QAction *a : menu->actions())
                if (!checkedOnly || a->isChecked())
                    out << a->text();
            return out;
        };
        QCOMPARE(texts(false), (QStringList{"By name", "Newest", "Largest"}));
        QCOMPARE(texts(true), QStringList{"By name"});
        const auto choose = [&](const QString &name) {
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 20000))
                return false;
            QAction *action = menu->findChild<QAction *>(name);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 20000);
        };
        QVERIFY(choose(QStringLiteral("files.s.largest")));
        QTRY_COMPARE(texts(true), QStringList{"Largest"});
        QCOMPARE(toString(screen->sort()), QStringLiteral("FsSort.largest"));
        QTRY_COMPARE(rows(screen), (QStringList{"z-big.txt", "a-small.txt"}));
        // The chosen one again keeps its mark.
        QVERIFY(choose(QStringLiteral("files.s.largest")));
        QTRY_COMPARE(texts(true), QStringList{"Largest"});
        QVERIFY(choose(QStringLiteral("files.s.name")));
        QTRY_COMPARE(texts(true), QStringList{"By name"});
        QTRY_COMPARE(rows(screen), (QStringList{"a-small.txt", "z-big.txt"}));
        opened.close();
    }

    // "Show size" from a folder row's menu: the snack bar's wording.
    void folderSizeSnackBar_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole folder") << -1 << QStringLiteral("Sub: %1 · 2 files").arg(formatByteSize(3048));
        QTest::newRow("a listing cut short: readable part only")
            << 1 << QStringLiteral("Sub: %1 · 1 files (readable part only)").arg(formatByteSize(1000));
    }
    void folderSizeSnackBar()
    {
        QFETCH(int, limit);
        QFETCH(QString, expected);
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/Sub/a.bin"), 1000);
        world.writeChildFile(QStringLiteral("Docs/Sub/deeper/b.bin"), 2048);
        fixture.player->setFileServerSetup([limit](peer::ChildFileServer &s) { s.setListingLimit(limit); });
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        screen->browseRemoteFolder(world.docs);
        QTRY_COMPARE(rows(screen), QStringList{"Sub"});
        QMenu *menu = openRowMenu(screen, "Sub");
        QVERIFY(menu);
        const auto snackText = [screen] {
            // The shown one, in the window's overlay stack.
            for (QWidget *bar : screen->window()->findChildren<QWidget *>(QStringLiteral("snackBar")))
                if (auto *label = bar->isVisible() ? bar->findChild<QLabel *>(QStringLiteral("snackBarText")) : nullptr)
                    return label->text();
            return QString();
        };
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menuAction(menu, "entry.size")).center());
        QTRY_VERIFY(snackText() == QStringLiteral("Calculating size…") || snackText() == expected);
        QTRY_COMPARE(snackText(), expected);
        opened.close();
    }

    // A folder far larger than one listing message: the child's reply is cut
    // to what one message carries, the list shows it with the note at the end
    // and scrolls to it.
    void largeFolderThroughTheSession()
    {
        FilesWorld world(fixture);
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setSyntheticFolder(QStringLiteral("Docs/Huge"), 1, 25000); });
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        QAbstractItemModelTester tester(&screen->entryModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QElapsedTimer clock;
        clock.start();
        screen->browseRemoteFolder(world.childRoot.filePath(QStringLiteral("Docs/Huge/d0")));
        QTRY_VERIFY_WITH_TIMEOUT(rows(screen).size() > 100, TLM_CONDITION_WAIT_MS);
        const QStringList shown = rows(screen);
        qInfo("a cut listing of %d entries listed and shown in %lld ms", int(shown.size()) - 1, clock.elapsed());
        QCOMPARE(shown.last(), QStringLiteral("This folder has too many items; showing the first 2000."));
        RemoteEntryList *list = listOf(screen);
        list->scrollToBottom();
        QTRY_COMPARE(list->indexAt(list->viewport()->rect().bottomLeft() - QPoint(-1, 1)).row(), int(shown.size()) - 1);
        opened.close();
    }

    // 25,000 entries: one reset under the model tester; the list paints only
    // what is in view, scrolls to the end, and its keys reach the last entry
    // and open it.
    void largeListingInTheList()
    {
        QList<RemoteFileEntry> entries;
        for (int i = 0; i < 25000; ++i)
            entries << entry(QStringLiteral("file %1.txt").arg(i), i % 10 == 0, i, qint64(i) * 1000);
        RemoteEntryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RemoteEntryList list(&model);
        list.resize(600, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QElapsedTimer clock;
        clock.start();
        model.setEntries(sortEntries(entries, FsSort::newest), false, true);
        QCoreApplication::processEvents();
        list.repaint();
        const qint64 openMs = clock.elapsed();
        QCOMPARE(model.rowCount(), 25001);
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("file 24990.txt"));
        clock.restart();
        QScrollBar *bar = list.verticalScrollBar();
        int pages = 0;
        while (bar->value() < bar->maximum() && pages < 100) {
            bar->setValue(bar->value() + bar->pageStep());
            list.repaint();
            ++pages;
        }
        qInfo("25,000 entries sorted and shown in %lld ms; %d pages scrolled and painted in %lld ms", openMs, pages,
              clock.elapsed());
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(list.currentIndex().row(), 24999);
        QTRY_VERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
        QList<RemoteFileEntry> opened;
        connect(&list, &RemoteEntryList::entryTapped, this, [&opened](const RemoteFileEntry &e) { opened << e; });
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().name, list.currentIndex().data().toString());
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(list.currentIndex().row(), 0);
    }

    // The keyboard: arrows move the current row, Return opens it as a
    // click does, the menu key opens a folder row's menu.
    void keyboard()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/Sub/a.bin"), 10);
        world.writeChildFile(QStringLiteral("Docs/note.txt"), 10);
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        QTRY_COMPARE(rows(screen), (QStringList{"Docs", "Pictures"}));
        RemoteEntryList *list = listOf(screen);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("Docs"));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(rows(screen), (QStringList{"Sub", "note.txt"}));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        auto *menu = screen->findChild<QMenu *>(QStringLiteral("entry.menu"));
        QTest::keyClick(list, Qt::Key_Menu);
        QTRY_VERIFY(menu->isVisible());
        menu->close();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("note.txt"));
        QTest::keyClick(list, Qt::Key_Menu);
        QTest::qWait(200);
        QVERIFY(!menu->isVisible());
        // A file opens the choice between viewing and downloading.
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(fixture.root->findChild<FileChoiceDialog *>());
        fixture.root->findChild<QPushButton *>(QStringLiteral("choice.cancel"))->click();
        QTRY_VERIFY(!fixture.root->findChild<FileChoiceDialog *>());
        opened.close();
    }

    // In Arabic the screen reads Arabic and the rows are mirrored: the
    // trailing button stands at the left.
    void arabic()
    {
        FilesWorld world(fixture);
        world.writeChildFile(QStringLiteral("Docs/note.txt"), 10);
        chooseLanguage(QStringLiteral("ar"));
        FromCard opened(fixture);
        FilesScreen *screen = opened.open();
        QVERIFY(screen);
        screen->browseRemoteFolder(world.docs);
        QTRY_COMPARE(rows(screen), QStringList{"note.txt"});
        QStringList sorts;
        for (QAction *a : screen->findChild<QToolButton *>("files.sort")->menu()->actions())
            sorts << a->text();
        QCOMPARE(sorts, (QStringList{"حسب الاسم", "الأحدث", "الأكبر"}));
        QCOMPARE(screen->findChild<QPushButton *>("files.end")->text(), QStringLiteral("■ إنهاء"));
        RemoteEntryList *list = listOf(screen);
        QCOMPARE(list->layoutDirection(), Qt::RightToLeft);
        const QModelIndex note = rowNamed(screen, "note.txt");
        QTRY_VERIFY(!list->visualRect(note).isEmpty());
        QVERIFY(list->entryDelegate()->trailingRect(list, note).center().x() < list->visualRect(note).center().x());
        opened.close();
        chooseLanguage(QStringLiteral("en"));
    }

    // Every text a language's table holds is its own, not an English copy;
    // the languages other than Vietnamese do without the few keys that read
    // English there.
    void remoteViewTextsTranslated()
    {
        const TextTable &table = textTables::remoteView();
        const QSet<QString> englishOnly{"k.right", "full", "fullExit", "keys", "k.drag", "k.modsOn", "f.getFolder", "f.size",
                                        "f.sizeOf", "f.sizePartial", "f.sizing", "f.folderGetting", "f.folderListing", "f.stop",
                                        "f.saveTo", "f.saveToNow", "f.saveDefault", "f.pickDir", "f.resetDir"};
        // The same word in that language.
        const QSet<QString> alike{"id keyboard", "es q.auto", "es failed", "fr q.auto", "fr a.notifications", "de q.auto", "pt q.auto"};
        QStringList copies;
        for (const QString &language : table.languages()) {
            if (language == u"en")
                continue;
            for (const QString &key : table.keys()) {
                if (language != u"vi" && (englishOnly.contains(key) || key.startsWith(QLatin1String("mac."))))
                    continue;
                if (table.textIn(language, key) == table.textIn(QStringLiteral("en"), key) && !alike.contains(language + ' ' + key))
                    copies << language + ' ' + key;
            }
        }
        QVERIFY2(copies.isEmpty(), qPrintable(copies.join(", ")));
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

    // Names alike in their first dozen characters, names that differ only
    // in case (ASCII or not), a name that begins another, letters beyond
    // ASCII: by the codes of the lower-cased names, equal ones as listed;
    // the list's rows read the same order.
    void sortingByName()
    {
        const QStringList listed{"holiday_2024_beach.jpg", "Holiday_2024_Alps.jpg", "holiday_2024_beach.JPG", "Élan.txt", "zebra.txt",
                                 "abc", "ab", "ÅBC", "åbc"};
        const QStringList expected{"ab", "abc", "Holiday_2024_Alps.jpg", "holiday_2024_beach.jpg", "holiday_2024_beach.JPG",
                                   "zebra.txt", "ÅBC", "åbc", "Élan.txt"};
        QList<RemoteFileEntry> entries;
        for (const QString &name : listed)
            entries << entry(name);
        QCOMPARE(names(sortEntries(entries, FsSort::name)), expected);
        RemoteEntryModel model;
        model.setSortedEntries(entries, FsSort::name, false);
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.entryAt(model.index(row))->name;
        QCOMPARE(rows, expected);
        QCOMPARE(model.rowOfName(QStringLiteral("zebra.txt")), 5);
    }

    // A large listing built to meet every path of the sort: shared
    // beginnings longer and shorter than a step, names that begin others,
    // the same name many times, case and letters beyond ASCII, equal
    // numbers: in the order of plainly comparing each pair (folders first,
    // the greater number, the lower-cased name by codes, the listed place).
    void sortingMatchesPlainComparison_data()
    {
        QTest::addColumn<int>("sort");
        QTest::newRow("name") << int(FsSort::name);
        QTest::newRow("newest") << int(FsSort::newest);
        QTest::newRow("largest") << int(FsSort::largest);
    }
    void sortingMatchesPlainComparison()
    {
        QFETCH(int, sort);
        QStringList stems{"IMG_", "img_", "IMG_20240101_", "photo", "Photo", "ÉTÉ ", "été ", "a", "", "same"};
        stems << QStringLiteral("x") + QChar(0) + QStringLiteral("y");
        QRandomGenerator random(7);
        QList<RemoteFileEntry> entries;
        for (int i = 0; i < 3000; ++i) {
            const QString stem = stems.at(int(random.bounded(stems.size())));
            const int n = int(random.bounded(400));
            const QString name = stem == QLatin1String("same") ? stem : stem + QString::number(n) + (n % 3 ? QStringLiteral(".jpg") : QString());
            entries << entry(name, n % 11 == 0, qint64(random.bounded(50)) * 1000, qint64(1700000000000) + qint64(random.bounded(60)) * 60000);
        }
        const FsSort by = FsSort(sort);
        const auto number = [by](const RemoteFileEntry &e) -> qint64 {
            if (by == FsSort::newest)
                return e.modified.value_or(0);
            return by == FsSort::largest && !e.isDir ? e.size : 0;
        };
        QList<int> expected(entries.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            const RemoteFileEntry &x = entries.at(a);
            const RemoteFileEntry &y = entries.at(b);
            if (x.isDir != y.isDir)
                return x.isDir;
            if (number(x) != number(y))
                return number(x) > number(y);
            return QtPrivate::compareStrings(x.name.toLower(), y.name.toLower(), Qt::CaseSensitive) < 0;
        });
        QCOMPARE(sortedOrder(entries, by), expected);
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
        QCOMPARE(rows(screen), (QStringList{"Docs", "Pictures"}));
        QCOMPARE(roleOf(screen, "Docs", RemoteEntryModel::IconRole).toString(), QStringLiteral("storage"));
        QCOMPARE(roleOf(screen, "Docs", RemoteEntryModel::TrailingRole).toInt(), int(RemoteEntryModel::Trailing::arrow));
        QCOMPARE(roleOf(screen, "Docs", RemoteEntryModel::DetailsRole).toString(), QString());
        // A row takes a click inside its own rectangle: wait for the layout
        // to give it one (a busy machine lays out late).
        QTRY_VERIFY(listOf(screen)->isVisible() && !listOf(screen)->visualRect(rowNamed(screen, "Docs")).isEmpty());
        QVERIFY(clickRow(screen, "Docs"));
        QTRY_COMPARE_WITH_TIMEOUT(names(screen->shownEntries()), (QStringList{"Zoo", "A.pdf", "b.txt"}), TLM_CONDITION_WAIT_MS);
        QTRY_COMPARE(rows(screen), (QStringList{"Zoo", "A.pdf", "b.txt"}));
        QCOMPARE(text(screen, "files.folderTitle"), QStringLiteral("Docs"));
        QCOMPARE(text(screen, "files.folderPath"), world.docs);
        QCOMPARE(roleOf(screen, "A.pdf", RemoteEntryModel::IconRole).toString(), QStringLiteral("pdf"));
        QCOMPARE(roleOf(screen, "Zoo", RemoteEntryModel::IconRole).toString(), QStringLiteral("folder"));
        QVERIFY(roleOf(screen, "A.pdf", RemoteEntryModel::DetailsRole).toString().startsWith(QStringLiteral("2 KB · ")));
        QCOMPARE(roleOf(screen, "Zoo", RemoteEntryModel::TrailingRole).toInt(), int(RemoteEntryModel::Trailing::menu));
        // The download button fetches the file into the save folder.
        QTRY_VERIFY(!listOf(screen)->visualRect(rowNamed(screen, "A.pdf")).isEmpty());
        QVERIFY(clickRow(screen, "A.pdf", true));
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
    // Names from the child's device are shown as they are: markup as plain
    // text, bidirectional controls as "_" where they stood.
    void remoteNamesAreShownAsTheyAre()
    {
        FilesWorld world(fixture);
        const QString folder = QStringLiteral("<b style='color:red;font-size:60px'>BIG<a href='http:x'>go");
        world.writeChildFile(QStringLiteral("Docs/") + folder + QStringLiteral("/photo\u202Egpj.exe"), 10);
        FromCard from(fixture);
        FilesScreen *screen = from.open();
        QVERIFY(screen);
        QTRY_VERIFY(listOf(screen)->isVisible() && !listOf(screen)->visualRect(rowNamed(screen, "Docs")).isEmpty());
        QVERIFY(clickRow(screen, "Docs"));
        QTRY_COMPARE(rows(screen), QStringList{folder});
        QTRY_VERIFY(!listOf(screen)->visualRect(rowNamed(screen, folder)).isEmpty());
        QVERIFY(clickRow(screen, folder));
        QTRY_COMPARE(rows(screen), QStringList{QStringLiteral("photo_gpj.exe")});
        QCOMPARE(text(screen, "files.folderTitle"), folder);
        QCOMPARE(text(screen, "files.folderPath"), world.docs + u'/' + folder);
        QCOMPARE(labelsShowingMarkup(fixture.root->window(), QStringLiteral("BIG<a")), QStringList{});
        QVERIFY(tlmtest::saveScreenshot(fixture.root->window(), QStringLiteral("remote-names")));
    }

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
        QVERIFY(!listOf(&screen)->isVisible());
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
        QTRY_COMPARE(rows(&screen), (QStringList{"One", "Two"}));
        QMenu *menu = openRowMenu(&screen, "One");
        QVERIFY(menu);
        QVERIFY(menuAction(menu, "entry.getFolder")->isEnabled());
        menuAction(menu, "entry.getFolder")->trigger();
        menu->close();
        QTRY_VERIFY(world.server() && world.server()->isPaused());
        QTRY_COMPARE(text(&screen, "files.folderText"), QStringLiteral("Downloading folder: 0/1 files"));
        QVERIFY(screen.findChild<QPushButton *>("files.stop")->isVisible());
        QTRY_COMPARE(text(&screen, "transfer.text"), QStringLiteral("Receiving a.bin"));
        QVERIFY(screen.findChild<QProgressBar *>("transfer.progress")->isVisible());
        for (const QString &row : rows(&screen)) {
            menu = openRowMenu(&screen, row);
            QVERIFY2(menu, qPrintable(row));
            QVERIFY(!menuAction(menu, "entry.getFolder")->isEnabled());
            QVERIFY(menuAction(menu, "entry.size")->isEnabled());
            menu->close();
        }
        world.server()->resume();
        QTRY_VERIFY(!screen.session()->folderDownload());
        menu = openRowMenu(&screen, "Two");
        QVERIFY(menu);
        QVERIFY(menuAction(menu, "entry.getFolder")->isEnabled());
        menu->close();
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
        QTRY_COMPARE_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount(), before, TLM_CONDITION_WAIT_MS);
    }

private:
    LiveFixture fixture;
};

QTEST_MAIN(TestFilesScreen)
#include "tst_files_screen.moc"
