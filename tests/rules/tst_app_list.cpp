// Which apps the app rules list shows: hidden system packages, entries of
// installed apps, and the typed Mac bundle name.
#include "app/kit/app_catalogue_list.h"

#include <QTest>

namespace {

// Argument order is id, name, process, the order in which ProcessEntry takes them.
ProcessEntry installed(const QString &id, const QString &name, const QString &process)
{
    return ProcessEntry{id, name, process};
}

// Keeps the order of the entries, so comparing the result with a QStringList checks the order as
// well as the content.
QStringList ids(const QList<AppCatalogueEntry> &entries)
{
    QStringList out;
    for (const AppCatalogueEntry &e : entries)
        out << e.id;
    return out;
}

} // namespace

// Calls the catalogue functions directly, with no page or device behind them. Qt Test runs a slot
// once for every row of the slot with the same name plus "_data", so a new case is usually a new
// row.
class TestAppList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemPackages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("hidden");
        // The first four rows are hidden through a word in the app's name; their process names are
        // ordinary ones.
        QTest::newRow("redistributable") << "Microsoft Visual C++ 2019 Redistributable" << "vc.exe" << true;
        QTest::newRow("hotfix") << "Hotfix for Office" << "office.exe" << true;
        QTest::newRow("driver") << "Realtek Audio Driver" << "rtk.exe" << true;
        QTest::newRow("runtime word") << "Java Runtime" << "java.exe" << true;
        // From here to the Edge rows the name gives nothing away, so the process name has to hide
        // the app. Upper and lower case make no difference: "Setup.EXE" counts like "setup.exe".
        QTest::newRow("setup.exe") << "Some Tool" << "setup.exe" << true;
        QTest::newRow("Setup.EXE") << "Some Tool" << "Setup.EXE" << true;
        QTest::newRow("unins000.exe") << "Old Game" << "unins000.exe" << true;
        QTest::newRow("MicrosoftEdgeUpdate.exe") << "Edge helper" << "MicrosoftEdgeUpdate.exe" << true;
        QTest::newRow("microsoftedgeupdate.exe") << "Edge helper" << "microsoftedgeupdate.exe" << true;
        // The process must match as a whole file name: "mysetup.exe" ends in "setup.exe" and still
        // stays listed.
        QTest::newRow("mysetup.exe not hidden") << "My Tool" << "mysetup.exe" << false;
        // Words match whole too: "Runtime" hides "Java Runtime", but "Runtimes" does not hide this
        // one.
        QTest::newRow("runtimes is no word") << "Runtimes of Myth" << "myth.exe" << false;
        QTest::newRow("a game") << "Minecraft" << "Minecraft.exe" << false;
    }
    void systemPackages()
    {
        QFETCH(QString, name);
        QFETCH(QString, process);
        QFETCH(bool, hidden);
        // With a single app in the input, an empty list can only mean that this app was hidden.
        const QList<ProcessEntry> apps{installed("x", name, process)};
        AppListSelection selection;
        // List and count must agree. "Hotfix for Office" gives an empty list and a count of 1;
        // "Minecraft" gives one entry and a count of 0.
        QCOMPARE(mergedAppCatalogue(selection, apps, DevicePlatform::windows, true).isEmpty(), hidden);
        QCOMPARE(hiddenSystemAppCount(selection, apps, DevicePlatform::windows), hidden ? 1 : 0);
        // The show-hidden switch lists it.
        selection.showSystem = true;
        // Holds for every row, since an app that was not hidden was listed before the switch as
        // well.
        QCOMPARE(mergedAppCatalogue(selection, apps, DevicePlatform::windows, true).size(), 1);
        // So does a rule of any kind.
        for (int rule = 0; rule < 3; ++rule) {
            // A fresh selection, because the one above now has showSystem on and would list the
            // app even without a rule.
            AppListSelection ruled;
            // Rule 0 blocks the app, rule 1 gives it 30 minutes, and rule 2 gives it a slot on day
            // 1 from minute 60 to minute 120, that is 01:00 to 02:00.
            if (rule == 0)
                ruled.apps.blockedApps = {"x"};
            else if (rule == 1)
                ruled.appLimits = {{"x", 30}};
            else
                ruled.appWindows = {{"x", {ScheduleSlot{{1}, TimeOfDay{60}, TimeOfDay{120}}}}};
            QVERIFY(appHasRule(ruled, "x"));
            QCOMPARE(mergedAppCatalogue(ruled, apps, DevicePlatform::windows, true).size(), 1);
        }
    }

    // When a custom app and an installed app share an id, the custom one wins. The two names
    // differ on purpose, so that comparing the whole entry tells which of them was kept.
    void customAndInstalledWithOneIdListedOnce()
    {
        AppListSelection selection;
        AppCatalogueEntry custom;
        custom.id = "tool";
        custom.name = "My custom tool";
        custom.windowsProcesses = {"tool.exe"};
        selection.apps.customApps = {custom};
        const QList<AppCatalogueEntry> list =
            mergedAppCatalogue(selection, {installed("tool", "Tool as reported", "tool.exe")}, DevicePlatform::windows, true);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first(), custom);
        // The selection holds no report of installed apps, so the id is known here through the
        // custom app.
        QVERIFY(isKnownAppEntry(selection, "tool"));
    }

    void builtInWithoutRuleNotListed()
    {
        const AppCatalogueEntry builtIn = builtInAppCatalogue().first();
        AppListSelection selection;
        // Known and listed are two things: a built-in id is known without any rule, yet the list
        // leaves it out until a rule or a report brings it in.
        QVERIFY(isKnownAppEntry(selection, builtIn.id));
        QVERIFY(!ids(mergedAppCatalogue(selection, {}, DevicePlatform::windows, true)).contains(builtIn.id));
        // A limit is enough to list the app even though no installed apps are passed.
        selection.appLimits = {{builtIn.id, 20}};
        QCOMPARE(ids(mergedAppCatalogue(selection, {}, DevicePlatform::windows, true)), QStringList{builtIn.id});
        // Reported as installed, it is listed as the built-in entry.
        const QList<AppCatalogueEntry> reported = mergedAppCatalogue(
            AppListSelection{}, {installed(builtIn.id, "Other name", "other.exe")}, DevicePlatform::windows, true);
        QCOMPARE(reported.size(), 1);
        // The reported "Other name" and "other.exe" are dropped in favour of the built-in entry's
        // own values.
        QCOMPARE(reported.first(), builtIn);
    }

    void entryForUnknownApp_data()
    {
        // The platform is stored as an int, and the test casts it back to DevicePlatform.
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QStringList>("mac");
        QTest::addColumn<QStringList>("android");
        QTest::newRow("windows program") << int(DevicePlatform::windows) << "game.exe" << QStringList{"game.exe"}
                                         << QStringList{} << QStringList{};
        // The ".app" ending decides even on Windows and in any case, and the spelling is kept:
        // "Tool.APP" goes to the Mac list unchanged.
        QTest::newRow("windows .app") << int(DevicePlatform::windows) << "Tool.APP" << QStringList{}
                                      << QStringList{"Tool.APP"} << QStringList{};
        QTest::newRow("mac bundle") << int(DevicePlatform::macos) << "Game.app" << QStringList{} << QStringList{"Game.app"}
                                    << QStringList{};
        // On a Mac, a process without ".app" goes in the Windows process list.
        QTest::newRow("mac without .app") << int(DevicePlatform::macos) << "gamed" << QStringList{"gamed"}
                                          << QStringList{} << QStringList{};
        QTest::newRow("android package") << int(DevicePlatform::android) << "com.game.x" << QStringList{}
                                         << QStringList{} << QStringList{"com.game.x"};
        // On Android the ending has no say: "x.app" stays a package name.
        QTest::newRow("android .app") << int(DevicePlatform::android) << "x.app" << QStringList{} << QStringList{}
                                      << QStringList{"x.app"};
    }
    void entryForUnknownApp()
    {
        QFETCH(int, platform);
        QFETCH(QString, process);
        QFETCH(QStringList, windows);
        QFETCH(QStringList, mac);
        QFETCH(QStringList, android);
        const AppCatalogueEntry e =
            entryForInstalledApp(DevicePlatform(platform), installed("id1", "Name 1", process), std::nullopt);
        QCOMPARE(e.id, QStringLiteral("id1"));
        QCOMPARE(e.name, QStringLiteral("Name 1"));
        // An app without a catalogue entry is taken for a game, not for an unfiltered browser, and
        // brings no domains.
        QVERIFY(e.isGame);
        QVERIFY(!e.isUnfilteredBrowser);
        QVERIFY(e.domains.isEmpty());
        QCOMPARE(e.windowsProcesses, windows);
        QCOMPARE(e.macApps, mac);
        QCOMPARE(e.androidPackages, android);
    }

    void macBundle_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bundle");
        // Blanks around the text go first, then ".app" is added unless the name already ends so in
        // any case. "  Game.APP " therefore becomes "Game.APP", not "Game.APP.app".
        QTest::newRow("Game.APP with blanks") << "  Game.APP " << "Game.APP";
        QTest::newRow("Game") << "Game" << "Game.app";
        QTest::newRow("blanks around a name") << " Game " << "Game.app";
    }
    void macBundle()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bundle);
        QCOMPARE(macBundleName(typed), bundle);
    }

    void looksLikeBundle()
    {
        // On a Mac a bare name is enough. On Windows the text needs the ".app" ending, looked for
        // after the blanks around it are cut.
        QVERIFY(looksLikeMacBundle(DevicePlatform::macos, "Game"));
        QVERIFY(looksLikeMacBundle(DevicePlatform::windows, " Tool.app "));
        QVERIFY(!looksLikeMacBundle(DevicePlatform::windows, "game.exe"));
    }
};

// Runs without a GUI application, so a test that creates widgets cannot go in this class.
QTEST_GUILESS_MAIN(TestAppList)
#include "tst_app_list.moc"
