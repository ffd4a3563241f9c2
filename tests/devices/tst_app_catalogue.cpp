/*
 * Checks how a process name is resolved to a catalogue entry, to a system-component verdict and to
 * a display name, and how a device's installed programs are merged with the built-in catalogue
 * into one list. The table-driven checks come in pairs: a slot ending in _data fills the rows, and
 * Qt Test runs the slot of the same name once per row. The merge checks build their installed
 * programs by hand and then vary a single selection step by step, so each later expectation builds
 * on the edits before it. The language is fixed to English first, since expected names are written
 * out in English.
 */
#include "app/kit/app_catalogue_list.h"
#include "app/kit/process_display_name.h"
#include "app/kit/language_choice.h"

#include <QTest>

namespace {
ProcessEntry installed(const QString &id, const QString &name, const QString &process)
{
    return ProcessEntry{id, name, process};
}
// Keeps the order of the list, so one comparison of ids catches a missing entry, a duplicate and a
// wrong position alike.
QStringList idsOf(const QList<AppCatalogueEntry> &entries)
{
    QStringList ids;
    for (const AppCatalogueEntry &e : entries)
        ids << e.id;
    return ids;
}
} // namespace

class TestAppCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { chooseLanguage(QStringLiteral("en")); }

    void lookup_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("id"); // empty: unknown
        QTest::newRow("Windows executable") << "RobloxPlayerBeta.exe" << "roblox";
        // Executable names match whatever their case, and blanks around them are ignored. The row
        // for COM.ZING.ZALO shows that Android package ids are matched exactly instead.
        QTest::newRow("executable in another case") << "robloxplayerbeta.EXE" << "roblox";
        QTest::newRow("executable with blanks around") << " Discord.exe " << "discord";
        QTest::newRow("Android package") << "com.zing.zalo" << "zalo";
        QTest::newRow("second package of an entry") << "com.dts.freefiremax" << "free_fire";
        QTest::newRow("Mac bundle") << "Tor Browser.app" << "tor";
        QTest::newRow("VPN tool") << "warp-svc.exe" << "vpn_apps";
        QTest::newRow("package ids keep their case") << "COM.ZING.ZALO" << "";
        QTest::newRow("unknown program") << "notepad.exe" << "";
    }
    void lookup()
    {
        QFETCH(QString, process);
        QFETCH(QString, id);
        // A process without an entry becomes a null QString, which compares equal to the empty id
        // of the table.
        const auto found = catalogueEntryForProcess(process);
        QCOMPARE(found ? found->id : QString(), id);
    }

    void tableShape()
    {
        const auto &all = builtInAppCatalogue();
        // The size and both ends are pinned because the check of index 21 below depends on the
        // table's order. Adding or moving an entry means changing these numbers too.
        QCOMPARE(all.size(), 25);
        QCOMPARE(all.first().id, QStringLiteral("roblox"));
        QCOMPARE(all.last().id, QStringLiteral("vpn_apps"));
        QCOMPARE(appDisplayName(all.at(21)), QStringLiteral("Opera / Opera GX (built-in VPN)"));
        QCOMPARE(appDisplayName(all.first()), QStringLiteral("Roblox"));
    }

    void systemComponents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("system");
        QTest::newRow("redistributable") << "Microsoft Visual C++ 2015 Redistributable" << "x.exe" << true;
        // The process name alone is enough here: the display name says nothing about a runtime.
        QTest::newRow("runtime installer process") << "Something" << "vc_redist.x64.exe" << true;
        QTest::newRow("driver") << "Realtek Audio Driver" << "rtk.exe" << true;
        QTest::newRow("KB update") << "Update (KB5012170)" << "wusa.exe" << true;
        QTest::newRow("a game") << "Minecraft Launcher" << "MinecraftLauncher.exe" << false;
        QTest::newRow("setup is not a word inside a name") << "Setup Wizard Game" << "game.exe" << false;
    }
    void systemComponents()
    {
        QFETCH(QString, name);
        QFETCH(QString, process);
        QFETCH(bool, system);
        QCOMPARE(isSystemApp(installed("x", name, process)), system);
    }

    // Installed apps by id, unknown ones by their own name and process,
    // system components hidden until shown or selected, search and order.
    void merge()
    {
        const QList<ProcessEntry> pc{
            installed("zz_tool", "Paint Studio", "paint.exe"),
            installed("vcredist", "Microsoft Visual C++ Redistributable", "vc_redist.x64.exe"),
            installed("roblox", "Roblox Player", "RobloxPlayerBeta.exe"),
        };
        AppListSelection s;
        // The unknown program comes first, then roblox, which is matched by id and so appears
        // once. The redistributable is left out and turns up in the hidden count of 1 below.
        QCOMPARE(idsOf(mergedAppCatalogue(s, pc, DevicePlatform::windows, true)), (QStringList{"zz_tool", "roblox"}));
        QCOMPARE(hiddenSystemAppCount(s, pc, DevicePlatform::windows), 1);
        const auto unknown = mergedAppCatalogue(s, pc, DevicePlatform::windows, true).first();
        QCOMPARE(unknown.name, QStringLiteral("Paint Studio"));
        QCOMPARE(unknown.windowsProcesses, QStringList{"paint.exe"});

        s.apps.blockedApps = {"vcredist", "tiktok"}; // selected: shown, installed or not
        // tiktok is not installed on this PC; being blocked is enough to bring it in from the
        // catalogue. Selecting vcredist likewise lifts it out of hiding, so the hidden count falls
        // from 1 to 0.
        QCOMPARE(idsOf(mergedAppCatalogue(s, pc, DevicePlatform::windows, true)),
                 (QStringList{"vcredist", "zz_tool", "roblox", "tiktok"}));
        QCOMPARE(hiddenSystemAppCount(s, pc, DevicePlatform::windows), 0);

        // The search ignores case and outranks the selection: vcredist and tiktok are still
        // blocked, yet they drop out of the result.
        s.search = QStringLiteral("ROB");
        QCOMPARE(idsOf(mergedAppCatalogue(s, pc, DevicePlatform::windows, true)), QStringList{"roblox"});
    }

    void macAndPhoneProcesses()
    {
        AppListSelection s;
        const auto mac = mergedAppCatalogue(
            s, {installed("roblox", "Roblox", "Roblox.app"), installed("new", "New Game", "NEW GAME.APP")}, DevicePlatform::macos,
            true);
        QCOMPARE(mac.size(), 2);
        QCOMPARE(mac.at(0).id, QStringLiteral("new"));
        // For an unknown program the platform argument decides which list takes its process name:
        // macApps here, androidPackages for the phone below, windowsProcesses in merge().
        QCOMPARE(mac.at(0).macApps, QStringList{"NEW GAME.APP"});
        QCOMPARE(mac.at(1), builtInAppCatalogue().first()); // the catalogue's entry, matched by id
        const auto phone = mergedAppCatalogue(s, {installed("x", "X", "com.x.app")}, DevicePlatform::android, true);
        QCOMPARE(phone.first().androidPackages, QStringList{"com.x.app"});
    }

    // The names today's apps are shown by.
    void displayNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("a custom app before the catalogue") << "minecraft" << "Our Minecraft";
        QTest::newRow("a catalogue id") << "roblox" << "Roblox";
        QTest::newRow("a catalogue id in another case is a process") << "Roblox" << "Roblox";
        QTest::newRow("the child program") << "TLM_CHILD_UI.EXE" << "Tarnevolt Lumenfold";
        QTest::newRow("a known program in a path, in capitals") << "C:\\Program Files\\Google\\CHROME.EXE" << "Google Chrome";
        QTest::newRow("words joined by _ and -") << "my_cool-app.EXE" << "My Cool App";
        QTest::newRow("a Mac bundle path") << "/Applications/Visual Studio Code.app/" << "Visual Studio Code";
        // Splitting at separators would leave no words, so the text is shown as it came.
        QTest::newRow("only separators") << "___" << "___";
        // Dots do not separate words, so a package id outside the catalogue only gets its first
        // letter raised.
        QTest::newRow("an Android package id") << "com.zing.zalo2" << "Com.zing.zalo2";
    }
    void displayNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        // The custom app is passed for every row, so the other rows also show that it does not
        // disturb names it has nothing to do with.
        AppCatalogueEntry custom;
        custom.id = QStringLiteral("minecraft");
        custom.name = QStringLiteral("Our Minecraft");
        QCOMPARE(processDisplayName(key, {custom}), name);
    }
};

QTEST_MAIN(TestAppCatalogue)
#include "tst_app_catalogue.moc"
