/*
 * Opens the home screen's main menu in a real window and checks where it lands, what its entries
 * say, how they are coloured and how they react to mouse and keyboard. One fixture, fx, serves the
 * whole run, and the tests that need a session make their own from it. Preferences, theme,
 * catalogue, layout direction and home destinations are shared by the whole process, so they are
 * reset around the tests. A click on the menu button does not return while the menu is open, so a
 * timer queued before the click reads the menu into local variables and closes it; the checks run
 * afterwards on those copies.
 */
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/home/main_menu.h"
#include "app/service/child_device.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/kit/popup_menu.h"
#include "app/kit/preferences_store.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/rendered_colour.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// What the parent sees of the open main menu.
struct OpenMenu {
    QRect window;           // global
    QRect menu;             // global
    QStringList texts;      // each entry's text as shown
    bool anyMnemonic = false;
    // This and the three fields after it keep their defaults when the menu has no two-line entry.
    QRect title;            // the two-line entry's lines, global
    QRect secondLine;
    QColor secondLineColour;
    QString secondLineText;
    QPixmap picture;        // the window with the menu over it
};

// Text of an action as QMenu shows it: "&&" is one "&", a lone "&" marks
// the mnemonic and is not shown.
QString shownText(const QString &actionText)
{
    // An "&" with a character after it is skipped and that character is taken as it is, so "Tom &&
    // Jerry" gives "Tom & Jerry" and "&Open" gives "Open". An "&" at the very end has nothing to
    // mark and is kept.
    QString out;
    for (qsizetype i = 0; i < actionText.size(); ++i) {
        if (actionText[i] == u'&' && i + 1 < actionText.size())
            ++i;
        out.append(actionText[i]);
    }
    return out;
}

// Call this while the menu is open, since it reads positions on the screen. The result holds
// values and no widget pointers, so it can be used after the menu has closed.
OpenMenu readOpenMenu(QWidget *window, PopupMenu *menu)
{
    OpenMenu seen;
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    seen.window = QRect(origin, window->size());
    seen.menu = menu->geometry();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        seen.texts.append(shownText(action->text()));
        // An escaped "&&" yields no mnemonic, so this turns true only for an entry whose text
        // reached the menu with a lone "&" in it.
        seen.anyMnemonic = seen.anyMnemonic || !QKeySequence::mnemonic(action->text()).isEmpty();
    }
    if (auto *second = menu->findChild<QLabel *>(QStringLiteral("menuEntrySecondLine"))) {
        // Looked up from the second line's own parent: a search from the menu could return the
        // title of another entry.
        auto *title = second->parentWidget()->findChild<QLabel *>(QStringLiteral("menuEntryTitle"));
        seen.title = QRect(title->mapToGlobal(QPoint(0, 0)), title->size());
        seen.secondLine = QRect(second->mapToGlobal(QPoint(0, 0)), second->size());
        // This is the colour the palette assigns, not one read from pixels, so it can be compared
        // for equality with a theme colour.
        seen.secondLineColour = second->palette().color(second->foregroundRole());
        seen.secondLineText = second->text();
    }
    seen.picture = window->grab();
    QPainter painter(&seen.picture);
    // The menu is a window of its own and is missing from the grab of the main window, so it is
    // painted on top. Its global corner is moved into window coordinates: with the origin at
    // 300,100, a menu at 1200,160 is drawn at 900,60.
    painter.drawPixmap(seen.menu.topLeft() - origin, menu->grab());
    return seen;
}

// The entry the app drew for the action with the given key, or none.
QWidget *entryWidget(PopupMenu *menu, const QString &key)
{
    // An action that is missing and one that is not a QWidgetAction both end as null here, so
    // callers must check the result.
    auto *action = qobject_cast<QWidgetAction *>(menu->findChild<QAction *>(QStringLiteral("menu:") + key));
    return action ? action->defaultWidget() : nullptr;
}

} // namespace

// QtTest runs init and cleanup around every data row, not just around every test function, so each
// language and width starts from the same state.
class TestMainMenu : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealtimeFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before any path is asked for: init deletes the preferences file, and in test
        // mode QStandardPaths answers with locations apart from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }

    void init()
    {
        // The order matters: the opened preferences are let go first, then the file is removed,
        // and only then are they opened again to take the flag.
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
        applyAppTheme(Brightness::light);
    }

    void cleanup()
    {
        // Reset here and not at the end of the test, because a failed check returns from the test
        // function at once while cleanup still runs.
        setHomeDestination(QStringLiteral("linkCode"), nullptr);
        QApplication::setLayoutDirection(Qt::LeftToRight);
        publishCatalogue(lookupCatalogue(u"en"));
    }

    void opensInsideTheWindowWithTextsAsWritten_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::newRow("English, 1200 px") << "en" << 1200;
        QTest::newRow("English, 900 px") << "en" << 900;
        QTest::newRow("Arabic, 1200 px") << "ar" << 1200;
        QTest::newRow("Arabic, 900 px") << "ar" << 900;
    }
    void opensInsideTheWindowWithTextsAsWritten()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        const bool rtl = language == u"ar";
        publishCatalogue(lookupCatalogue(language));
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);

        // The link-code entry, a two-line one, shows once its screen is registered.
        setHomeDestination(QStringLiteral("linkCode"), [](const HomeContext &) {});
        auto session = fx->makeSession(1.0);
        QVERIFY(fx->connectSession(*session));
        Navigator navigator;
        // Away from the screen's edges, so that only the window can hold the
        // menu in: the button sits at the window's trailing corner.
        navigator.move(300, 100);
        // The widest window ends at 300 + 1200 = 1500 across and 100 + 800 = 900 down, on the 2400
        // by 1400 screen that main sets up for the offscreen platform. A menu that overran the
        // window would have room to do so on either side, and the check would catch it.
        navigator.resize(width, 800);
        auto *home = new HomeScreen(*session);
        navigator.push(home);
        navigator.show();
        QTRY_VERIFY(!session->store().state().loading && !session->store().state().devices.isEmpty());

        // The top bar is built again as the family arrives: take its button
        // once laid out at the window's trailing corner.
        const auto trailingButton = [&]() -> QToolButton * {
            // Searched for again on each call, since a pointer kept from an earlier try may belong
            // to a top bar that has been replaced. At a width of 1200 the button counts as placed
            // once its right edge is past 1100, or in Arabic once its left edge is below 100.
            auto *b = home->findChild<QToolButton *>(QStringLiteral("mainMenuButton"));
            const bool placed = b && b->isVisible()
                                && (rtl ? b->mapTo(&navigator, QPoint(0, 0)).x() < 100
                                        : b->mapTo(&navigator, QPoint(b->width(), 0)).x() > width - 100);
            return placed ? b : nullptr;
        };
        QTRY_VERIFY(trailingButton());
        QToolButton *button = trailingButton();
        auto *menu = qobject_cast<PopupMenu *>(button->menu());
        QVERIFY(menu);
        OpenMenu seen;
        // The button's menu runs its own event loop while open.
        QTimer::singleShot(0, menu, [&] {
            // The timer may fire before the menu is on the screen, hence the wait. Everything the
            // checks need has to be read before close().
            QTRY_VERIFY(menu->isVisible());
            seen = readOpenMenu(&navigator, menu);
            menu->close();
        });
        // Once laid out, the button sits at the window's trailing corner.
        QTRY_VERIFY(rtl ? button->mapTo(&navigator, QPoint(0, 0)).x() < 100
                        : button->mapTo(&navigator, QPoint(button->width(), 0)).x() > width - 100);
        QTest::mouseClick(button, Qt::LeftButton);
        // The rectangle is null until the timer's function has read the menu, so this also proves
        // that the reading took place.
        QTRY_VERIFY(!seen.menu.isNull());

        QVERIFY2(seen.window.contains(seen.menu), qPrintable(QStringLiteral("menu %1,%2 %3x%4 outside the window")
                                                                 .arg(seen.menu.x()).arg(seen.menu.y())
                                                                 .arg(seen.menu.width()).arg(seen.menu.height())));
        const auto &s = currentCatalogue();
        QVERIFY(seen.texts.contains(s.homeAboutAndSupport()));
        QVERIFY(!seen.anyMnemonic);
        // The check above compares the menu with the catalogue; this literal also pins the English
        // wording, with its ampersand visible.
        if (!rtl)
            QVERIFY(seen.texts.contains(QStringLiteral("About & support")));

        // The link-code entry names the child on its first line and tells
        // what it does on a second, muted one below it.
        QCOMPARE(seen.secondLineText, s.deviceReplaceGetCode());
        // QRect::bottom() is top + height - 1: a title at 10 with a height of 20 has its bottom at
        // 29, and a line placed directly below starts at 30.
        QVERIFY(seen.secondLine.top() >= seen.title.bottom());
        QCOMPARE(seen.secondLineColour, currentTheme().secondaryText);
        if (!tlmtest::screenshotFolder().isEmpty())
            QVERIFY(seen.picture.save(tlmtest::screenshotFolder()
                                      + QStringLiteral("/main-menu-%1-%2.png").arg(language).arg(width)));
    }

    // The update entry in the accent colour with the update icon, "Delete
    // account" in the error colour, the version entry with the update icon;
    // the rest in the plain text colour.
    void flaggedEntriesStandOut()
    {
        // The source and the openers are registered before the home screen is built, so that its
        // menu can take them into account.
        setAvailableUpdateSource([] { return std::optional<QString>(QStringLiteral("2.4.0")); });
        const QStringList keys{QStringLiteral("update"), QStringLiteral("checkUpdate"), QStringLiteral("deleteAccount")};
        for (const QString &key : keys)
            setHomeDestination(key, [](const HomeContext &) {});
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        Navigator navigator;
        navigator.resize(1200, 900);
        auto *home = new HomeScreen(*session);
        navigator.push(home);
        navigator.show();
        QTRY_VERIFY(!session->store().state().loading && !session->store().state().devices.isEmpty());
        QTRY_VERIFY(home->findChild<QToolButton *>(QStringLiteral("mainMenuButton")));
        QToolButton *button = home->findChild<QToolButton *>(QStringLiteral("mainMenuButton"));
        auto *menu = qobject_cast<PopupMenu *>(button->menu());
        QVERIFY(menu);
        const AppTheme &theme = currentTheme();
        // Tells that the timer's function ran to its end; the colours alone could not show that.
        bool read = false;
        QColor update, danger;
        bool updateIcon = false;
        QPixmap picture;
        QTimer::singleShot(0, menu, [&] {
            QTRY_VERIFY(menu->isVisible());
            auto title = [&](const QString &key) {
                QWidget *entry = entryWidget(menu, key);
                return entry ? entry->findChild<QLabel *>(QStringLiteral("menuEntryTitle")) : nullptr;
            };
            // Guards the lines below, which use both titles and the update entry without checking
            // for null.
            QVERIFY(title(QStringLiteral("update")) && title(QStringLiteral("deleteAccount")));
            update = tlmtest::inkOf(title(QStringLiteral("update")));
            danger = tlmtest::inkOf(title(QStringLiteral("deleteAccount")));
            updateIcon = entryWidget(menu, QStringLiteral("update"))->findChild<QLabel *>(QStringLiteral("menuEntryIcon"));
            picture = navigator.grab();
            QPainter painter(&picture);
            painter.drawPixmap(menu->geometry().topLeft() - navigator.mapToGlobal(QPoint(0, 0)), menu->grab());
            read = true;
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(read);
        // Taken back before the colour checks, because a failed check leaves the function and
        // cleanup resets only the link-code destination.
        setAvailableUpdateSource({});
        for (const QString &key : keys)
            setHomeDestination(key, nullptr);
        using tlmtest::colourDistance;
        // The colour read need not match a theme colour exactly; it only has to lie nearer to the
        // expected one than to the plain text colour.
        QVERIFY(colourDistance(update, theme.accent) < colourDistance(update, theme.text));
        QVERIFY(colourDistance(danger, theme.error) < colourDistance(danger, theme.text));
        QVERIFY(updateIcon);
        // The version entry carries the update icon too; plain entries stay plain.
        MainMenuInputs inputs;
        inputs.store = &session->store();
        inputs.versionLabel = QStringLiteral("1.0.0 (7)");
        for (const MainMenuEntry &entry : buildMainMenu(inputs)) {
            const PopupMenu::EntryLook look = mainMenuLook(entry);
            // Compared in both directions: an icon on any other entry fails just as a missing one
            // on "checkUpdate" does.
            QCOMPARE(!look.icon.isNull(), entry.key == u"checkUpdate");
            QCOMPARE(look.tone, entry.key == u"deleteAccount" ? QStringLiteral("error") : QString());
        }
        if (!tlmtest::screenshotFolder().isEmpty())
            QVERIFY(picture.save(tlmtest::screenshotFolder() + QStringLiteral("/main-menu-flagged.png")));
    }

    void removalCodeLabelFollowsThePlatform_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<bool>("computer");
        QTest::newRow("windows") << int(DevicePlatform::windows) << true;
        QTest::newRow("macos") << int(DevicePlatform::macos) << true;
        QTest::newRow("android") << int(DevicePlatform::android) << false;
        QTest::newRow("ios") << int(DevicePlatform::ios) << false;
    }
    void removalCodeLabelFollowsThePlatform()
    {
        QFETCH(int, platform);
        QFETCH(bool, computer);
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        QTRY_VERIFY(!session->store().state().loading && !session->store().state().devices.isEmpty());
        // A copy, so the platform can be changed without touching the store. The inputs hold its
        // address, so it must outlive the call to buildMainMenu.
        ChildDevice device = session->store().state().devices.first();
        device.platform = DevicePlatform(platform);
        MainMenuInputs inputs;
        inputs.store = &session->store();
        inputs.device = &device;
        // Stays empty when no entry has the key "uninstallCode", and so cannot match a catalogue
        // text that has content.
        QString label;
        for (const MainMenuEntry &entry : buildMainMenu(inputs))
            if (entry.key == QLatin1String("uninstallCode"))
                label = entry.label;
        const auto &s = currentCatalogue();
        QCOMPARE(label, computer ? s.computerPasswordOnComputer() : s.childPasswordLabel());
    }

    void twoLineEntryRunsOnClickAndOnEnter()
    {
        QWidget window;
        window.resize(400, 300);
        window.show();
        PopupMenu menu(&window);
        int plain = 0;
        int twoLines = 0;
        connect(menu.addEntry(QStringLiteral("Tom & Jerry")), &QAction::triggered, this, [&] { ++plain; });
        connect(menu.addEntry(QStringLiteral("Link code"), QStringLiteral("for a new device")), &QAction::triggered, this,
                [&] { ++twoLines; });
        // Unlike the button's menu above, popup() returns at once, so the test can drive the menu
        // directly without a timer.
        menu.popup(window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu.isVisible());
        // The click goes to the label inside the entry, not to the menu, so it proves that the
        // drawn widget passes clicks on to its action.
        QTest::mouseClick(menu.findChild<QLabel *>(QStringLiteral("menuEntrySecondLine")), Qt::LeftButton);
        QTRY_VERIFY(!menu.isVisible());
        QCOMPARE(twoLines, 1);
        menu.popup(window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu.isVisible());
        QTest::keyClick(&menu, Qt::Key_Down);
        // The menu opens with nothing selected: the first Down reaches "Tom & Jerry" and the
        // second the two-line entry. Had the selection stayed on the first, Return would have
        // raised plain, which must still be 0 at the end.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
        QTRY_VERIFY(!menu.isVisible());
        QCOMPARE(twoLines, 2);
        QCOMPARE(plain, 0);
        // Stored without escaping, the text would lose its "&" here and read "Tom", two spaces,
        // "Jerry".
        QCOMPARE(shownText(menu.actions().first()->text()), QStringLiteral("Tom & Jerry"));
    }
};

// Written out instead of using QTEST_MAIN, because the platform setting must be in the environment
// before QApplication is constructed and reads it.
int main(int argc, char **argv)
{
    // A screen larger than the widest window, so that the screen's edge
    // never keeps the menu in on the window's behalf.
    QTemporaryDir dir;
    const QString screens = dir.path() + QStringLiteral("/screens.json");
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens":[{"name":"wide","x":0,"y":0,"width":2400,"height":1400,"logicalDpiX":96,"logicalDpiY":96}]})");
    // Closed before the application starts, so that the whole text is on disk when the platform
    // plugin reads it.
    file.close();
    // Only the bare value "offscreen" is extended; another platform, or one that already carries
    // parameters, keeps its setting.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    QApplication app(argc, argv);
    TestMainMenu test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_menu.moc"
