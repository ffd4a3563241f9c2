// The app rules page over the family double, opened as the dashboard opens
// it: what the parent sees in the list after each control, and the policy
// bodies that reach the device.
#include "app/kit/busy_action_button.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/rule_texts.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/app_list_model.h"
#include "app/rules/app_row_delegate.h"
#include "app/rules/app_rules_screen.h"
#include "app/rules/rule_editors.h"
#include "app/rules/slot_editor_hook.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adding the device, opening its page and asking for its PUTs all go by this id, so they must
// share it.
const QString kTest = QStringLiteral("dev-apps-test");

// The JSON form of an installed app, as it stands in the device's status.
QJsonObject installed(const QString &id, const QString &name, const QString &process)
{
    return {{"id", id}, {"name", name}, {"process", process}};
}

// A device of Minh's with these installed apps and "apps" rules.
QJsonObject device(const QString &platform, const QJsonArray &apps, const QJsonObject &policy = {})
{
    // The defaults have the filter on with nothing blocked, limited or scheduled. Tests that need
    // the filter off pass an "apps" object of their own.
    QJsonObject p{{"apps", QJsonObject{{"enabled", true}, {"blockedApps", QJsonArray{}}, {"customApps", QJsonArray{}}}},
                  {"appLimits", QJsonObject{}},
                  {"schedules", QJsonArray{}}};
    // A member of the given policy replaces the default as a whole; nothing is merged inside it.
    // An "apps" object without "customApps" therefore leaves the policy without that list.
    for (auto it = policy.begin(); it != policy.end(); ++it)
        p.insert(it.key(), it.value());
    return {{"id", kTest},
            {"name", "Test device"},
            {"childName", "Minh"},
            {"platform", platform},
            {"familyId", "fam-nguyen"},
            {"policy", p},
            {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                   {"installedApps", apps}}}};
}

// Roblox has a built-in entry, while zz_game is in no catalogue. The Visual C++ package is hidden
// by its name and "Game Setup" by its process setup.exe; "My Setup" runs mysetup.exe and stays
// listed. So three of the five show at first.
QJsonArray pcApps()
{
    return {installed("roblox", "Roblox", "RobloxPlayerBeta.exe"), installed("zz_game", "Zz Game", "zz.exe"),
            installed("vc", "Microsoft Visual C++ 2015 Redistributable (x64)", "vc_redist.x64.exe"),
            installed("game_setup", "Game Setup", "setup.exe"), installed("my_setup", "My Setup", "mysetup.exe")};
}

// The custom app of that id in an "apps" body, or an empty object.
QJsonObject customApp(const QJsonObject &apps, const QString &id)
{
    for (const QJsonValue &v : apps.value("customApps").toArray()) {
        if (v.toObject().value("id").toString() == id)
            return v.toObject();
    }
    // An empty object makes the caller's comparison fail on the missing value instead of reading
    // an entry that is not there.
    return {};
}

} // namespace

// Drives the real page with mouse and keyboard. A test calls open() with a device, clicks through
// the helpers, then looks at the list model, the page's state and the PUTs the fixture recorded.
// Replies arrive through the event loop, so results of a save are awaited with the QTRY macros,
// and a check that nothing happened waits a fixed time first.
class TestAppRules : public QObject {
    Q_OBJECT

private:
    // One fixture serves the whole run; init() resets it before every test and data row.
    std::unique_ptr<RulesFixture> f;
    // Turns null by itself when the page is deleted, which pageClosed() relies on.
    QPointer<AppRulesScreen> page;
    // Checks the model's signals and indexes while a test works on it, and reports a breach as a
    // test failure. It watches the open page's model, so cleanup() drops it before the page.
    std::unique_ptr<QAbstractItemModelTester> tester;
    // What the next slot editor yields (none: closed without a result).
    std::optional<SlotEditorResult> editorResult;

    // Returns null when the device cannot be added or the page is of another type, so callers wrap
    // it in QVERIFY. The other helpers need the page it opens.
    AppRulesScreen *open(const QJsonObject &d)
    {
        if (!f->addDevice(d))
            return nullptr;
        page = qobject_cast<AppRulesScreen *>(f->openEditor(QStringLiteral("appRules"), kTest));
        if (page)
            tester = std::make_unique<QAbstractItemModelTester>(model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return page;
    }
    // Looked up on every call, so no pointer outlives the page; the page must be open.
    QListView *view() const { return f->find<QListView>("appRules.list"); }
    AppListModel *model() const { return qobject_cast<AppListModel *>(view()->model()); }
    // Names in row order, so comparisons also check the sorting.
    QStringList shownNames() const
    {
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << model()->index(i).data().toString();
        return out;
    }
    // With chip true it clicks the chip, which blocks or allows the app; otherwise it clicks the
    // row itself, which opens the time-slot editor. It returns false when the app has no row at
    // the moment, for example because the search or the system filter leaves it out.
    bool clickRow(const QString &id, bool chip)
    {
        const int row = model()->rowOf(id);
        if (row < 0)
            return false;
        const QModelIndex index = model()->index(row);
        // Scroll first: visualRect() gives viewport coordinates, which change when the list
        // scrolls, and a row out of sight could not be clicked.
        view()->scrollTo(index);
        auto *delegate = qobject_cast<AppRowDelegate *>(view()->itemDelegate());
        const QRect r = view()->visualRect(index);
        // The chip's place comes from the delegate, so the click follows its layout. For the row,
        // 60 pixels from the left edge at half height is used.
        const QPoint at = chip ? delegate->chipRect(view(), index).center() : QPoint(r.left() + 60, r.center().y());
        // The viewport gets the click because the rows are painted by the delegate and the chip is
        // no widget of its own.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        return true;
    }
    bool blocked(const QString &id) const { return model()->index(model()->rowOf(id)).data(AppListModel::BlockedRole).toBool(); }
    void clickSave(bool twice = false)
    {
        // The click goes to the label inside the busy button, as that is the part that takes the
        // mouse.
        auto *label = f->find<BusyActionButton>("appRules.save")->findChild<QAbstractButton *>("busyActionLabel");
        QTest::mouseClick(label, Qt::LeftButton);
        // The double click follows at once, with no wait between, so it arrives while the first
        // save is still under way.
        if (twice)
            QTest::mouseDClick(label, Qt::LeftButton);
    }
    void back() { QTest::mouseClick(page->findChild<QAbstractButton *>("backButton"), Qt::LeftButton); }
    QJsonObject lastApps() const
    {
        // Without any PUT the result is an empty object, so wait for the PUT before reading it.
        const QList<QJsonObject> puts = f->puts(kTest);
        return puts.isEmpty() ? QJsonObject{} : puts.last().value("apps").toObject();
    }
    // A finished page may still exist for a while before it is deleted, so either state counts as
    // closed.
    bool pageClosed() const { return !page || page->isFinished(); }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        // The tests count PUTs from zero and add a device with the same id, so nothing may be left
        // from the test before.
        QVERIFY(f->reset());
        // Without this a result set by one data row would still be there for the next.
        editorResult.reset();
        // Replaces the editor with a coroutine that finishes at once with editorResult, so a click
        // on a row stores a result without any dialog.
        setSlotEditorOpener([this](QWidget *, const SlotEditorRequest &) -> QCoro::Task<std::optional<SlotEditorResult>> {
            co_return editorResult;
        });
    }
    void cleanup()
    {
        // The tester goes before the page that owns the view it watches. The opener goes too, as
        // it refers to this object. Deleting a page that is already gone does no harm, since the
        // pointer is then null.
        tester.reset();
        setSlotEditorOpener({});
        delete page;
    }

    // System packages without a rule stay hidden until asked; the count
    // follows the search, and a keystroke filters the rows in place.
    void systemPackagesAndSearch()
    {
        // My Setup is blocked, and Roblox has 45 minutes a day and a slot on Saturday and Sunday
        // from 09:00 to 11:00. This gives one row of each kind for the two roles checked below.
        const QJsonObject restricted{{"apps", QJsonObject{{"enabled", true}, {"blockedApps", QJsonArray{"my_setup"}}}},
                                     {"appLimits", QJsonObject{{"roblox", 45}}},
                                     {"appWindows", QJsonObject{{"roblox", QJsonArray{QJsonObject{
                                                                    {"days", QJsonArray{6, 7}}, {"start", "09:00"}, {"end", "11:00"}}}}}}};
        QVERIFY(open(device("windows", pcApps(), restricted)));
        const S &s = currentCatalogue();
        QCOMPARE(shownNames(), (QStringList{"My Setup", "Roblox", "Zz Game"}));
        QVERIFY(model()->index(0).data(AppListModel::BlockedRole).toBool());
        QVERIFY(model()->index(1).data(AppListModel::RestrictedRole).toBool());
        f->shoot("app-rules-hidden-and-restricted");
        auto *more = f->find<QAbstractButton>("appRules.showHidden");
        QVERIFY(more);
        // Two are hidden: the Visual C++ package and Game Setup.
        QCOMPARE(more->text(), s.rulesShowSystemComponents(2));
        QVERIFY(!f->find<QWidget>("appRules.noApps"));

        // Created before the first keystroke, so it covers typing, showing the hidden apps and
        // clearing the search.
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        // Upper case on purpose: the search ignores case. "SET" matches My Setup and the hidden
        // Game Setup, so one row stays and the button counts 1 instead of 2.
        QTest::keyClicks(f->find<QLineEdit>("appRules.search"), "SET");
        QCOMPARE(shownNames(), QStringList{"My Setup"});
        QCOMPARE(more->text(), s.rulesShowSystemComponents(1));
        QVERIFY(f->click("appRules.showHidden"));
        QCOMPARE(shownNames(), (QStringList{"Game Setup", "My Setup"}));
        QCOMPARE(more->text(), s.deviceHideSystemComponents());
        f->find<QLineEdit>("appRules.search")->clear();
        // The switch outlives the search: with the text cleared, all five apps show.
        QCOMPARE(shownNames().size(), 5);
        // A reset would make the view lose its scroll position and selection, so rows have to be
        // added and removed one change at a time.
        QCOMPARE(resets.size(), 0);
        QVERIFY(f->click("appRules.showHidden"));
        QCOMPARE(shownNames().size(), 3);
    }

    // Blocking an app no catalogue knows adds it to the custom apps with
    // its program placed by platform and turns the filter on; allowing it
    // again keeps it there and leaves the filter on.
    void blockingAnUnknownApp_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("process");
        // The member of the saved custom app in which the program must turn up.
        QTest::addColumn<QString>("list");
        QTest::newRow("windows program") << "windows" << "zz.exe" << "windowsProcesses";
        QTest::newRow("mac bundle") << "macos" << "Zz.app" << "macApps";
        QTest::newRow("bundle on windows") << "windows" << "Zz.APP" << "macApps";
        QTest::newRow("android package") << "android" << "com.zz.game" << "androidPackages";
    }
    void blockingAnUnknownApp()
    {
        QFETCH(QString, platform);
        QFETCH(QString, process);
        QFETCH(QString, list);
        // The filter starts off, so finding it on later shows that blocking did it.
        QJsonObject apps{{"enabled", false}, {"blockedApps", QJsonArray{}}, {"customApps", QJsonArray{}}};
        QVERIFY(open(device(platform, {installed("zz_game", "Zz Game", process)}, {{"apps", apps}})));
        QVERIFY(!f->find<QAbstractButton>("appRules.enabled")->isChecked());
        QVERIFY(clickRow("zz_game", true));
        QVERIFY(blocked("zz_game"));
        QVERIFY(f->find<QAbstractButton>("appRules.enabled")->isChecked());
        // The second click on the same chip allows the app again.
        QVERIFY(clickRow("zz_game", true));
        QVERIFY(!blocked("zz_game"));
        clickSave();
        // The save runs through the event loop, so the PUT has to be awaited before its body is
        // read.
        QTRY_COMPARE(f->puts(kTest).size(), 1);
        const QJsonObject saved = lastApps();
        QVERIFY(saved.value("enabled").toBool());
        QVERIFY(RulesFixture::texts(saved.value("blockedApps")).isEmpty());
        // Although nothing is blocked any more, the app must still be among the custom apps, under
        // its reported name.
        const QJsonObject custom = customApp(saved, "zz_game");
        QCOMPARE(RulesFixture::texts(custom.value(list)), QStringList{process});
        QCOMPARE(custom.value("name").toString(), QStringLiteral("Zz Game"));
        QTRY_VERIFY(pageClosed());
    }

    // What the time-slot editor yields is stored for the app.
    void slotEditorResults_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QJsonObject>("policy");
        QTest::addColumn<bool>("closed");  // the editor yields nothing
        QTest::addColumn<int>("limit");    // 0: none
        QTest::addColumn<bool>("withSlot");
        QTest::addColumn<bool>("custom");  // the app is then a custom app
        // The starting point for the rows that remove rules or leave them alone: 30 minutes, and a
        // slot on days 6 and 7 from 09:00 to 11:00.
        const QJsonObject ruled{{"appLimits", QJsonObject{{"roblox", 30}}},
                                {"appWindows", QJsonObject{{"roblox", QJsonArray{QJsonObject{
                                                                   {"days", QJsonArray{6, 7}}, {"start", "09:00"}, {"end", "11:00"}}}}}}};
        QTest::newRow("a limit on a built-in entry adds no custom app") << "roblox" << QJsonObject{} << false << 60 << false << false;
        QTest::newRow("no limit and no slots remove both") << "roblox" << ruled << false << 0 << false << false;
        QTest::newRow("slots make an unknown app known") << "zz_game" << QJsonObject{} << false << 0 << true << true;
        // Here the expected limit and slot are those of the policy, because the editor gives
        // nothing back.
        QTest::newRow("a closed editor changes nothing") << "roblox" << ruled << true << 30 << true << false;
    }
    void slotEditorResults()
    {
        QFETCH(QString, app);
        QFETCH(QJsonObject, policy);
        QFETCH(bool, closed);
        QFETCH(int, limit);
        QFETCH(bool, withSlot);
        QFETCH(bool, custom);
        // Monday to Friday, minute 1140 to minute 1230, that is 19:00 to 20:30.
        const ScheduleSlot evening{{1, 2, 3, 4, 5}, TimeOfDay{19 * 60}, TimeOfDay{20 * 60 + 30}};
        // A limit of 0 in the table becomes no value at all, which tells the page to remove the
        // limit. For a closed editor the result stays empty, as init() left it.
        if (!closed)
            editorResult = SlotEditorResult{limit ? std::optional<int>(limit) : std::nullopt,
                                            withSlot ? QList<ScheduleSlot>{evening} : QList<ScheduleSlot>{}};
        QVERIFY(open(device("windows", pcApps(), policy)));
        QVERIFY(clickRow(app, false));
        // A fixed wait, because in the closed row nothing changes that a QTRY check could wait
        // for.
        QTest::qWait(50);
        const AppListSelection &now = page->state().selection();
        // A missing limit reads as 0, which matches the table's 0 for none.
        QCOMPARE(now.appLimits.value(app, 0), limit);
        QCOMPARE(now.appWindows.contains(app), withSlot);
        QCOMPARE(std::any_of(now.apps.customApps.cbegin(), now.apps.customApps.cend(),
                             [&](const AppCatalogueEntry &e) { return e.id == app; }),
                 custom);
        const QModelIndex row = model()->index(model()->rowOf(app));
        QCOMPARE(row.data(AppListModel::RestrictedRole).toBool(), limit > 0 || withSlot);
        // The summary must come from the stored rules. In the closed row that is the policy's own
        // slot, minute 540 to 660, otherwise the evening slot.
        QCOMPARE(row.data(AppListModel::SummaryRole).toString(),
                 appRuleSummary(limit ? std::optional<int>(limit) : std::nullopt,
                                withSlot ? QList<ScheduleSlot>{closed ? ScheduleSlot{{6, 7}, TimeOfDay{540}, TimeOfDay{660}} : evening}
                                         : QList<ScheduleSlot>{}));
        // Any result from the editor leaves something to save; closing it does not.
        QCOMPARE(page->state().hasUnsavedAppChanges(), !closed);
    }

    // The row opens the one time-slot editor, titled with the app's name.
    void rowOpensTheTimeSlotEditor()
    {
        // The editors as the app registers them at start-up.
        registerRuleEditors();
        // Registering has to come after init(), whose opener would answer the click at once and
        // show no editor.
        QVERIFY(open(device("windows", pcApps())));
        QVERIFY(clickRow("roblox", false));
        QTRY_VERIFY(f->find<QWidget>("timeSlotEditor"));
        QVERIFY(f->find<QLabel>("slots.title")->text().contains("Roblox"));
        // No slots and no limit: the empty line, the custom chip that opens a picker.
        QCOMPARE(f->find<QLabel>("slots.none")->text(), QStringLiteral("No time slots yet."));
        QVERIFY(f->find<QAbstractButton>("slots.limit.custom")->text().endsWith(QStringLiteral("Custom…")));
        QVERIFY(f->click("slots.limit.60"));
        QVERIFY(f->click("slots.save"));
        // The editor hands its result back through a coroutine, so the limit reaches the page's
        // state a little after the click.
        QTRY_COMPARE(page->state().selection().appLimits.value("roblox"), 60);
        QCOMPARE(model()->index(model()->rowOf("roblox")).data(AppListModel::SummaryRole).toString(),
                 appRuleSummary(60, {}));
    }

    // A typed app goes in as the platform names its programs, blocked at once.
    void typedPrograms_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("list"); // empty: nothing is added
        QTest::addColumn<QString>("stored");
        // Blanks go from both fields and the bundle ending is added: " Game " is stored as
        // "Game.app".
        QTest::newRow("Mac: a name becomes a bundle") << "macos" << " Game " << " Game " << "macApps" << "Game.app";
        QTest::newRow("Windows program") << "windows" << "Game" << "game.exe" << "windowsProcesses" << "game.exe";
        QTest::newRow("bundle typed on Windows") << "windows" << "Tool" << "Tool.app" << "macApps" << "Tool.app";
        QTest::newRow("Android package") << "android" << "Game" << "com.game.abc" << "androidPackages" << "com.game.abc";
        QTest::newRow("a blank name adds nothing") << "windows" << "  " << "game.exe" << "" << "";
    }
    void typedPrograms()
    {
        QFETCH(QString, platform);
        QFETCH(QString, name);
        QFETCH(QString, program);
        QFETCH(QString, list);
        QFETCH(QString, stored);
        QJsonObject apps{{"enabled", false}, {"blockedApps", QJsonArray{}}, {"customApps", QJsonArray{}}};
        // No installed apps and no rules, so the list starts empty and the page says so.
        QVERIFY(open(device(platform, {}, {{"apps", apps}})));
        QVERIFY(f->find<QWidget>("appRules.noApps"));
        QVERIFY(f->click("appRules.add"));
        QTRY_VERIFY(f->find<QWidget>("customAppDialog"));
        // The hint belongs to the Windows and Mac dialogs; on Android it is absent.
        QCOMPARE(f->find<QWidget>("customApp.hint") != nullptr, platform != "android");
        f->find<QLineEdit>("customApp.name")->setText(name);
        f->find<QLineEdit>("customApp.program")->setText(program);
        QVERIFY(f->click("customApp.add"));
        // The dialog also closes when the name is blank, so this wait serves every row.
        QTRY_VERIFY(!f->find<QWidget>("customAppDialog"));
        const AppRules &rules = page->state().appRules();
        if (list.isEmpty()) {
            QVERIFY(rules.customApps.isEmpty());
            QVERIFY(!page->state().hasUnsavedAppChanges());
            return;
        }
        QCOMPARE(rules.customApps.size(), 1);
        const AppCatalogueEntry &typed = rules.customApps.first();
        // The id is made when the app is added, so it is read from the entry and just its prefix
        // is checked.
        QVERIFY(typed.id.startsWith("custom_"));
        QCOMPARE(typed.name, name.trimmed());
        // Exactly one program in the expected list, in its stored spelling.
        QCOMPARE(QJsonObject(typed.toJson()).value(list).toArray(), QJsonArray{stored});
        // The policy had the filter off; adding an app turned it on.
        QVERIFY(rules.enabled);
        QVERIFY(blocked(typed.id));
    }

    // With the filter on, block then allow of a built-in app is no change
    // and back closes at once; the same with an unknown app leaves it in
    // the custom apps, so back saves.
    void blockThenAllow_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("changed");
        QTest::newRow("built-in app") << "roblox" << false;
        QTest::newRow("unknown app") << "zz_game" << true;
    }
    void blockThenAllow()
    {
        QFETCH(QString, app);
        QFETCH(bool, changed);
        // The default policy has the filter on, so blocking leaves that switch as it was and
        // cannot count as a change here.
        QVERIFY(open(device("windows", pcApps())));
        QVERIFY(clickRow(app, true));
        QVERIFY(clickRow(app, true));
        // Unsaved means different from the opened rules, not touched. Roblox ends where it began,
        // while zz_game has gained a custom app entry.
        QCOMPARE(page->state().hasUnsavedAppChanges(), changed);
        back();
        QTRY_VERIFY(pageClosed());
        // Gives a PUT sent by mistake time to arrive, so that the count of 0 means something.
        QTest::qWait(50);
        QCOMPARE(f->puts(kTest).size(), changed ? 1 : 0);
    }

    // Back with a change saves it and closes once saved, however the
    // parent asks to leave.
    void backWithAChangeSaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("back arrow") << "arrow";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("click beside the page") << "barrier";
    }
    void backWithAChangeSaves()
    {
        QFETCH(QString, how);
        QVERIFY(open(device("windows", pcApps())));
        QVERIFY(clickRow("roblox", true));
        if (how == "arrow") {
            back();
        } else if (how == "escape") {
            // The key goes to the search field, so Escape must work from there as well.
            QTest::keyClick(f->find<QLineEdit>("appRules.search"), Qt::Key_Escape);
        } else {
            auto *overlay = f->root->findChild<ModalOverlay *>();
            QVERIFY(overlay);
            // A point in the overlay's corner, outside the page.
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(3, 3));
        }
        // There was no click on save, so this PUT comes from leaving the page.
        QTRY_COMPARE(f->puts(kTest).size(), 1);
        QCOMPARE(RulesFixture::texts(lastApps().value("blockedApps")), QStringList{"roblox"});
        QTRY_VERIFY(pageClosed());
        QCOMPARE(f->snackText(), currentCatalogue().commonSavedDeviceUpdates());
    }

    // A refusal keeps the page with the error; the next back asks, and
    // discarding closes it without sending anything.
    void refusedSaveThenBackAsks()
    {
        QVERIFY(open(device("windows", pcApps())));
        // Set before leaving, so that the first save is the one refused.
        f->player->setMode(ChildDevicePlayer::Mode::refuse);
        QVERIFY(clickRow("roblox", true));
        back();
        // A refused PUT is still recorded, so the count is 1 from here to the end.
        QTRY_COMPARE(f->puts(kTest).size(), 1);
        QTRY_COMPARE(f->snackText(), QStringLiteral("The device refused the command."));
        // The refused rules show in the app meanwhile.
        QVERIFY(f->store->state().device(kTest)->policy.apps.blockedApps.contains("roblox"));
        // Time for the page to close by mistake before the check that it is open.
        QTest::qWait(50);
        QVERIFY(!pageClosed());
        QVERIFY(blocked("roblox"));

        // After the refusal, back no longer saves by itself but asks first.
        back();
        QTRY_VERIFY(f->find<QWidget>("discardChangesDialog"));
        QVERIFY(f->click("discard.keep"));
        QTRY_VERIFY(!f->find<QWidget>("discardChangesDialog"));
        QVERIFY(!pageClosed());
        // Keeping on editing loses nothing: the block is still in the list.
        QVERIFY(blocked("roblox"));

        back();
        QTRY_VERIFY(f->find<QWidget>("discardChangesDialog"));
        QVERIFY(f->click("discard.leave"));
        QTRY_VERIFY(pageClosed());
        // Discarding goes back to the rules the service holds.
        QTRY_VERIFY(!f->store->state().device(kTest)->policy.apps.blockedApps.contains("roblox"));
        // The wait would let a late PUT show; the count must still be the 1 from the refused save.
        QTest::qWait(100);
        QCOMPARE(f->puts(kTest).size(), 1);
    }

    // Another parent's change pushed while the page is open stays in the
    // saved policy, and the list is left as it was.
    void pushedChangeIsKept()
    {
        QVERIFY(open(device("windows", pcApps())));
        QVERIFY(clickRow("roblox", true));
        // The spies start after the click on the chip, so what they count comes from the push.
        QSignalSpy resets(model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(model(), &QAbstractItemModel::rowsRemoved);
        // Changes two members that the page does not edit, while the page holds an unsaved block.
        QVERIFY(f->pushDeviceChange(kTest, [](QJsonObject &p) {
            p.insert("dailyLimitMin", 45);
            p.insert("quickBlock", QJsonObject{{"noInternet", true}});
        }));
        QCOMPARE(f->store->state().device(kTest)->policy.dailyLimitMin, std::optional<int>(45));
        QVERIFY(blocked("roblox"));
        // Rebuilding or dropping rows here would move the list under the parent's hands.
        QCOMPARE(resets.size() + removed.size(), 0);
        clickSave();
        QTRY_COMPARE(f->puts(kTest).size(), 1);
        // The PUT carries the whole policy, so it must join the pushed members with the page's own
        // change. A body built from the policy as first opened would undo the other parent's
        // limit.
        const QJsonObject body = f->puts(kTest).last();
        QCOMPARE(body.value("dailyLimitMin").toInt(), 45);
        QVERIFY(body.value("quickBlock").toObject().value("noInternet").toBool());
        QCOMPARE(RulesFixture::texts(body.value("apps").toObject().value("blockedApps")), QStringList{"roblox"});
    }

    // A double click on save, and a back step while it waits, send one PUT.
    void doubleClickOnSaveSendsOnePut()
    {
        QVERIFY(open(device("windows", pcApps())));
        // Held replies keep the save waiting, which leaves room for the further clicks. It must be
        // set before the save.
        f->player->setHoldPolicyReplies(true);
        QVERIFY(clickRow("roblox", true));
        clickSave(true);
        back();
        QTRY_COMPARE(f->player->heldPolicyReplies(), 1);
        // A second PUT could come late, so wait before counting.
        QTest::qWait(100);
        QCOMPARE(f->puts(kTest).size(), 1);
        // The page stays until the reply is there; releasing it closes the page without another
        // PUT.
        QVERIFY(!pageClosed());
        QVERIFY(f->player->releaseNext());
        QTRY_VERIFY(pageClosed());
        QCOMPARE(f->puts(kTest).size(), 1);
        // The player is shared by the tests, so the hold is lifted again.
        f->player->setHoldPolicyReplies(false);
    }
};

// The page is made of widgets, so these tests need a full GUI application.
QTEST_MAIN(TestAppRules)
#include "tst_app_rules.moc"
