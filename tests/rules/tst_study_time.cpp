/*
 * Drives the quick block sheet, the quick block panel and the strip of mode cards by clicks, and
 * checks which device policy gets saved. A typical test resets the device's policy JSON, opens a
 * widget under the fixture's root, clicks it, then compares the PUT body, the snack text or the
 * widget's state. All test functions share one fixture, whose clock is put back to 08:15 on day 1
 * before each row, so the expected times count from there. Saves and pushed changes arrive through
 * the event loop, so a test has to wait for them before it reads the outcome.
 */
#include "app/kit/action_tile.h"
#include "app/kit/device_rule_screens.h"
#include "app/rules/device_mode_cards.h"
#include "app/rules/quick_block_banner_frame.h"
#include "app/rules/quick_block_panel.h"
#include "app/rules/quick_block_sheet.h"
#include "app/service/policy_saves.h"
#include "tests/rules/study_time_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The sheet and panel tests all use this device; only modeCards_data() brings in another one, a
// TV.
const QString pc = QStringLiteral("dev-pc-minh");

using PolicyEdit = std::function<void(QJsonObject &)>;

} // namespace

// The fixture lives as long as the test object, so state left in it passes from one row to the
// next unless init(), cleanup() or x.reset() puts it back.
class TestStudyTime : public QObject {
    Q_OBJECT
    StudyTimeFixture x;

    // Returns null when no sheet turns up within 20 seconds, so callers check the result with
    // QVERIFY before they use it.
    QuickBlockSheet *openSheet()
    {
        deviceScreen(deviceRuleScreens::quickBlockSheet)(*x.f->session, pc, x.f->root.get());
        // The lambda stores the pointer while it tests it, so the loop ends with the sheet already
        // in hand. The result of the wait can be dropped because a timeout leaves the pointer
        // null.
        QuickBlockSheet *sheet = nullptr;
        (void)QTest::qWaitFor([&] { return (sheet = x.f->find<QuickBlockSheet>("quickBlockSheet")) != nullptr; }, 20000);
        return sheet;
    }
    // The template argument has to fit the widget's class: findChild gives null both for an
    // unknown name and for a known name on another type. Without an argument the lookup takes any
    // QWidget, which is what shown() needs.
    template<typename T = QWidget>
    T *in(QWidget *sheet, const char *name)
    {
        return sheet->findChild<T *>(QString::fromLatin1(name));
    }
    // A widget that was never created and one that is hidden both count as not shown. isVisible()
    // is also false while a parent is hidden, so this holds only for a sheet that is itself on
    // screen.
    bool shown(QWidget *sheet, const char *name)
    {
        QWidget *w = in(sheet, name);
        return w && w->isVisible();
    }
    // The clock dialog the until chip opens.
    QWidget *openUntilDialog(QuickBlockSheet *sheet)
    {
        // The chip is a plain button here: click() emits its signal at once, but the dialog may
        // appear later, hence the wait that follows.
        in<QPushButton>(sheet, "qb.chip.until")->click();
        QWidget *dialog = nullptr;
        (void)QTest::qWaitFor([&] { return (dialog = x.f->find("timeOfDayDialog")) != nullptr; }, 20000);
        return dialog;
    }
    // Closes whatever a row left open, also after a failed check has ended the test function
    // early. Sheets that have already finished are skipped, so none is closed twice.
    void closeSheets()
    {
        for (auto *sheet : x.f->root->findChildren<QuickBlockSheet *>())
            if (!sheet->isFinished())
                sheet->close();
        // Lets the event loop run so that closing sheets can go away. Otherwise the next row's
        // search by object name could come upon the old sheet.
        QTest::qWait(50);
    }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so they can rely on a started
    // fixture.
    void initTestCase() { QVERIFY(x.start()); }
    // Runs before every data row, not just once per function. 08:15 lies inside the 08:00 to 10:00
    // schedule, after 06:30 and before 21:30, and the expected values below depend on that.
    void init() { x.now = localAt(1, 8, 15); }
    void cleanup() { closeSheets(); }

    // The sheet as it opens, over the cases of the edge list.
    void openingStates_data()
    {
        // The column type is the std::function itself, so the rows wrap their lambdas in
        // PolicyEdit(...). Qt Test checks each value's type against its column, and every lambda
        // has a type of its own.
        QTest::addColumn<PolicyEdit>("edit");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("games");
        QTest::addColumn<QString>("chip");    // selected chip, empty when the chips are hidden
        QTest::addColumn<QString>("chipText");
        QTest::addColumn<QString>("main");    // main button text, empty when none
        // With nothing blocked both switches still start on and one hour is preselected, so Start
        // can be tapped straight away.
        QTest::newRow("nothing blocked") << PolicyEdit([](QJsonObject &) {})
                                         << "Nothing is blocked on this device right now. Turn something on, then tap Start."
                                         << true << true << "qb.chip.h1" << "1 hour" << "Start";
        QTest::newRow("manual block without end")
            << PolicyEdit([](QJsonObject &p) { p.insert("quickBlock", QJsonObject{{"noInternet", true}, {"noGames", true}}); })
            << "Blocked right now" << true << true << "qb.chip.forever" << "Until I turn it off" << "Apply";
        QTest::newRow("manual block with an end")
            << PolicyEdit([](QJsonObject &p) {
                   // Only internet is blocked, so the games switch has to open as off. The stored
                   // end is UTC text, while the chip shows it as local clock time, 21:30.
                   p.insert("quickBlock", QJsonObject{{"noInternet", true}, {"until", utcText(localAt(1, 21, 30))}});
               })
            << "Blocked right now" << true << false << "qb.chip.until" << "Until 21:30" << "Apply";
        // The block comes from the schedule and not from a quick block, so there is no duration to
        // choose and nothing to apply: the last three columns are empty.
        QTest::newRow("only a schedule blocks internet")
            << PolicyEdit([](QJsonObject &p) { p.insert("schedules", QJsonArray{scheduleJson("Homework", {5}, "08:00", "10:00")}); })
            << "Blocked right now" << true << false << "" << "" << "";
    }
    void openingStates()
    {
        QFETCH(PolicyEdit, edit);
        QFETCH(QString, heading);
        QFETCH(bool, internet);
        QFETCH(bool, games);
        QFETCH(QString, chip);
        QFETCH(QString, chipText);
        QFETCH(QString, main);
        // The policy has to be in place before the sheet opens, as the checks read the state it
        // opens with.
        x.reset(pc, edit);
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        QCOMPARE(in<QLabel>(sheet, "qb.heading")->text(), heading);
        QCOMPARE(in<QCheckBox>(sheet, "qb.internet")->isChecked(), internet);
        QCOMPARE(in<QCheckBox>(sheet, "qb.games")->isChecked(), games);
        // An empty chip name stands for a hidden duration group, so this one comparison covers
        // both the shown and the hidden case.
        QCOMPARE(shown(sheet, "qb.howLong"), !chip.isEmpty());
        if (!chip.isEmpty()) {
            auto *selected = sheet->findChild<QPushButton *>(chip);
            QVERIFY(selected->isChecked());
            QCOMPARE(selected->text(), chipText);
        }
        QCOMPARE(shown(sheet, "qb.main"), !main.isEmpty());
        if (!main.isEmpty())
            QCOMPARE(in<QPushButton>(sheet, "qb.main")->text(), main);
        // Only the close text button besides "Unblock everything" with nothing changed.
        if (main.isEmpty()) {
            // Reached only by the schedule row, the one row without a main button text.
            QVERIFY(shown(sheet, "qb.close") && shown(sheet, "qb.stopAll"));
            QVERIFY(!shown(sheet, "qb.closeTonal"));
            // Turning games on (games not blocked) offers the durations.
            in<QCheckBox>(sheet, "qb.games")->click();
            QVERIFY(shown(sheet, "qb.howLong"));
            QVERIFY(shown(sheet, "qb.main"));
        }
    }

    // Cancelling the clock dialog of the until chip changes nothing.
    void untilChipCancelled()
    {
        x.reset();
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        QWidget *dialog = openUntilDialog(sheet);
        QVERIFY(dialog);
        // Cancelled: nothing changes.
        dialog->findChild<QPushButton *>("cancelButton")->click();
        // The dialog goes away through the event loop, so its absence is polled for. Only then do
        // the next checks show the state after the cancel.
        QTRY_VERIFY(!x.f->find("timeOfDayDialog"));
        // One hour was the choice before the chip was clicked, so the click alone must not move
        // the selection to the clock time.
        QCOMPARE(sheet->duration(), QuickBlockDuration::h1);
        QVERIFY(in<QPushButton>(sheet, "qb.main")->isEnabled());
    }

    // 07:00 picked at 08:15 means tomorrow at 07:00, and Start writes it.
    void pickedTimeThatHasPassedMeansTomorrow()
    {
        x.reset();
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        QWidget *dialog = openUntilDialog(sheet);
        QVERIFY(dialog);
        dialog->findChild<QSpinBox *>("hourField")->setValue(7);
        dialog->findChild<QSpinBox *>("minuteField")->setValue(0);
        dialog->findChild<QPushButton *>("okButton")->click();
        // The sheet takes the picked time over after the dialog is accepted. Reading the chip or
        // clicking Start before that could still catch the one-hour choice.
        QTRY_COMPARE(sheet->duration(), QuickBlockDuration::at);
        // The chip shows the clock time alone, without saying that it falls on the next day. The
        // day is checked through the saved value below.
        QCOMPARE(in<QPushButton>(sheet, "qb.chip.until")->text(), QStringLiteral("Until 07:00"));
        // Counted just before the click, so the later comparison depends on this save alone and
        // not on how many PUTs came earlier.
        const int before = x.puts(pc);
        in<QPushButton>(sheet, "qb.main")->click();
        QTRY_COMPARE(x.puts(pc), before + 1);
        QCOMPARE(x.lastPut(pc).value("quickBlock").toObject().value("until").toString(), utcText(localAt(2, 7, 0)));
        // The same rule without the sheet. TimeOfDay counts minutes from midnight: 7 * 60 = 420 is
        // before 08:15, which is 495, so the end moves to day 2, while 9 * 60 = 540 is still ahead
        // and stays on day 1.
        QCOMPARE(untilFromClockTime(TimeOfDay{7 * 60}, localAt(1, 8, 15)), localAt(2, 7, 0));
        QCOMPARE(untilFromClockTime(TimeOfDay{9 * 60}, localAt(1, 8, 15)), localAt(1, 9, 0));
    }

    // Start, Apply and Unblock each send one PUT, also on a double click,
    // and close with their text.
    void oneSaveThenClose_data()
    {
        QTest::addColumn<PolicyEdit>("edit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("switchesOff");
        QTest::addColumn<QString>("snack");
        QTest::newRow("start") << PolicyEdit([](QJsonObject &) {}) << "qb.main" << false << "Sent to your child’s device.";
        // Shared by three rows. It blocks internet only and has no end, so the games switch opens
        // as off and leaves the "apply" row something to change.
        const PolicyEdit blocked = [](QJsonObject &p) { p.insert("quickBlock", QJsonObject{{"noInternet", true}}); };
        QTest::newRow("apply") << blocked << "qb.main" << false << "Sent to your child’s device.";
        QTest::newRow("unblock now") << blocked << "qb.main" << true << "Unblocked.";
        QTest::newRow("unblock everything") << blocked << "qb.stopAll" << false << "Unblocked.";
    }
    void oneSaveThenClose()
    {
        QFETCH(PolicyEdit, edit);
        QFETCH(QString, button);
        QFETCH(bool, switchesOff);
        QFETCH(QString, snack);
        x.reset(pc, edit);
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        if (switchesOff) {
            // With both switches off, the main button changes from Apply to "Unblock now", so one
            // button serves two of the rows.
            in<QCheckBox>(sheet, "qb.internet")->setChecked(false);
            in<QCheckBox>(sheet, "qb.games")->setChecked(false);
            QCOMPARE(in<QPushButton>(sheet, "qb.main")->text(), QStringLiteral("Unblock now"));
        } else if (button == QLatin1String("qb.main") && isAnythingBlockedNow(sheet->status())) {
            // Only the "apply" row gets here: "start" has nothing blocked, and "unblock
            // everything" uses the other button. Turning games on gives Apply a new policy to
            // send.
            in<QCheckBox>(sheet, "qb.games")->setChecked(true);
        }
        // Replies are held back so that the save is still under way during the extra clicks. With
        // an immediate reply the sheet might be gone before the second click could do any harm.
        x.player->setHoldPolicyReplies(true);
        const int before = x.puts(pc);
        auto *target = sheet->findChild<QPushButton *>(button);
        QTest::mouseDClick(target, Qt::LeftButton);
        // One more click after the double click, again while the first reply is outstanding.
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(x.player->heldPolicyReplies(), 1);
        // A second PUT would need a moment to arrive, so the count is compared only after this
        // pause. Checking at once could pass too early.
        QTest::qWait(100);
        QCOMPARE(x.puts(pc), before + 1);
        QVERIFY(sheet->isBusy());
        x.player->releaseNext();
        QTRY_COMPARE(x.f->snackText(), snack);
        QTRY_VERIFY(!x.f->find<QuickBlockSheet>("quickBlockSheet"));
        // Counted again after the reply, since a save that was merely queued behind the first
        // would show up only now.
        QCOMPARE(x.puts(pc), before + 1);
    }

    // A refusal keeps the sheet open and enabled with the service's words.
    void refusalKeepsTheSheet()
    {
        x.reset();
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        // Set after the sheet has opened, so that the refusal meets the save and not the opening.
        x.player->setMode(ChildDevicePlayer::Mode::refuse);
        x.player->setRefusal(409, QStringLiteral("The device is busy updating"));
        in<QPushButton>(sheet, "qb.main")->click();
        QTRY_COMPARE(x.f->snackText(), QStringLiteral("The device is busy updating"));
        // Comparing the pointers proves that it is the same sheet, not one closed and opened
        // again.
        QVERIFY(x.f->find<QuickBlockSheet>("quickBlockSheet") == sheet);
        QVERIFY(!sheet->isBusy());
        QVERIFY(in<QPushButton>(sheet, "qb.main")->isEnabled());
        // The state keeps the new policy.
        QVERIFY(x.device(pc).policy.quickBlock.has_value());
    }

    // A device event pushed while the sheet is open survives its save.
    void pushedChangeSurvives()
    {
        x.reset();
        QuickBlockSheet *sheet = openSheet();
        QVERIFY(sheet);
        // Starts from the whole current policy and alters one field, so the push differs from what
        // the sheet opened with in the daily limit alone.
        QJsonObject changed = x.f->service->state().device(pc).value("policy").toObject();
        changed.insert("dailyLimitMin", 33);
        x.player->pushPolicyChange(pc, changed);
        // The push has to reach the state before Start is clicked. Otherwise the save could be
        // built from the old policy and the test would depend on timing.
        QTRY_COMPARE(x.device(pc).policy.dailyLimitMin, std::optional<int>(33));
        in<QPushButton>(sheet, "qb.main")->click();
        QTRY_VERIFY(!x.f->find<QuickBlockSheet>("quickBlockSheet"));
        // The PUT carries the limit as well as the block, so a body built from the policy as it
        // was when the sheet opened would undo the other parent's 33 minutes.
        QCOMPARE(x.lastPut(pc).value("dailyLimitMin").toInt(), 33);
        QVERIFY(x.lastPut(pc).contains("quickBlock"));
    }

    // The panel for each watch set, built anew when a block is pushed.
    void panel_data()
    {
        QTest::addColumn<bool>("watchGames");
        QTest::addColumn<bool>("watchInternet");
        QTest::addColumn<QString>("unblock"); // empty: no panel
        QTest::addColumn<QJsonObject>("afterUnblock");
        // The panel watches internet while only games get blocked, so it must stay away.
        QTest::newRow("internet only, games blocked") << false << true << "" << QJsonObject{};
        QTest::newRow("games only") << true << false << "Unblock games"
                                    << QJsonObject{{"noInternet", false}, {"noGames", false}};
        QTest::newRow("both") << true << true << "Unblock everything" << QJsonObject{};
    }
    void panel()
    {
        QFETCH(bool, watchGames);
        QFETCH(bool, watchInternet);
        QFETCH(QString, unblock);
        x.reset();
        // The clock is passed as a function, so the panel reads x.now whenever it asks and not
        // once at creation.
        auto *frame = quickBlockPanelFrame(*x.f->session, pc, watchGames, watchInternet, [this] { return x.now; },
                                           x.f->root.get());
        frame->show();
        frame->ensureBuilt();
        // Nothing is blocked after the reset, so the first build must leave the frame without a
        // panel.
        QVERIFY(!frame->findChild<QWidget *>("quickBlockPanel"));
        // Another parent blocks games until 18:00, and internet for the "both" row.
        QJsonObject policy = x.f->service->state().device(pc).value("policy").toObject();
        // 18:00 is still ahead of the fixture's 08:15, so the block is in force when it arrives.
        QJsonObject block{{"noGames", true}, {"until", utcText(localAt(1, 18, 0))}};
        if (watchInternet && watchGames)
            block.insert("noInternet", true);
        policy.insert("quickBlock", block);
        x.player->pushPolicyChange(pc, policy);
        QTRY_VERIFY(x.device(pc).policy.quickBlock.has_value());
        // The first build was the empty one, so a count of two or more shows that the push led to
        // a new build. Looking for the button earlier could find the old, empty content.
        QTRY_VERIFY(frame->builds() >= 2);
        auto *button = frame->findChild<QPushButton *>("quickBlockPanel.unblock");
        QCOMPARE(button != nullptr, !unblock.isEmpty());
        if (button) {
            QCOMPARE(button->text(), unblock);
            const int before = x.puts(pc);
            button->click();
            QTRY_COMPARE(x.puts(pc), before + 1);
            // In the "games only" row games were the only thing blocked, so nothing is left to
            // keep and the whole key goes. panelKeepsTheOtherKind() covers the case where
            // something remains.
            QVERIFY(!x.lastPut(pc).contains("quickBlock"));
            QTRY_COMPARE(x.f->snackText(), QStringLiteral("Unblocked."));
        }
        delete frame;
    }

    // Games-only panel with internet blocked manually until 18:00: the
    // internet block stays with its end.
    void panelKeepsTheOtherKind()
    {
        // Both kinds are blocked here, while the panel below watches games only. That is why its
        // button offers to unblock games and not everything.
        x.reset(pc, [](QJsonObject &p) {
            p.insert("quickBlock", QJsonObject{{"noInternet", true}, {"noGames", true}, {"until", utcText(localAt(1, 18, 0))}});
        });
        auto *frame = quickBlockPanelFrame(*x.f->session, pc, true, false, [this] { return x.now; }, x.f->root.get());
        frame->show();
        frame->ensureBuilt();
        auto *button = frame->findChild<QPushButton *>("quickBlockPanel.unblock");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Unblock games"));
        button->click();
        // The click returns before the PUT has arrived, so this waits for a body that still holds
        // a block before its parts are read.
        QTRY_VERIFY(x.lastPut(pc).contains("quickBlock"));
        const QJsonObject qb = x.lastPut(pc).value("quickBlock").toObject();
        QCOMPARE(qb.value("noInternet").toBool(), true);
        QCOMPARE(qb.value("noGames").toBool(), false);
        // Taking games out must not restart or drop the end: the rest of the block still stops at
        // 18:00.
        QCOMPARE(qb.value("until").toString(), utcText(localAt(1, 18, 0)));
        delete frame;
    }

    // The morning is the next 06:30 strictly after the given moment. 05:00 gives 06:30 on the same
    // day and 07:00 gives day 2; exactly 06:30:00 also gives day 2, as a lock ending at once would
    // have no length.
    void morning_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("morning");
        QTest::newRow("05:00") << localAt(1, 5, 0) << localAt(1, 6, 30);
        QTest::newRow("07:00") << localAt(1, 7, 0) << localAt(2, 6, 30);
        QTest::newRow("06:30:00") << localAt(1, 6, 30, 0) << localAt(2, 6, 30);
    }
    void morning()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, morning);
        QCOMPARE(DeviceModeCards::morningAfter(now), morning);
    }

    // The strip's cards: the timed lock, the study card's forms, the locks.
    void modeCards_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<PolicyEdit>("edit");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("studyTitle");
        const PolicyEdit none = [](QJsonObject &) {};
        QTest::newRow("nothing running") << pc << none
                                         << QStringList{"mode.study", "mode.hour", "mode.morning", "mode.meal"}
                                         << "Study 1 hour";
        // The lock ends at 09:00, after the clock's 08:15, so its card comes first in the strip.
        // The next row ends at 08:00 and gets no such card although the field is still set.
        QTest::newRow("a timed lock running")
            << pc << PolicyEdit([](QJsonObject &p) { p.insert("lockedUntil", utcText(localAt(1, 9, 0))); })
            << QStringList{"mode.lockedUntil", "mode.study", "mode.hour", "mode.morning", "mode.meal"} << "Study 1 hour";
        QTest::newRow("an expired timed lock")
            << pc << PolicyEdit([](QJsonObject &p) { p.insert("lockedUntil", utcText(localAt(1, 8, 0))); })
            << QStringList{"mode.study", "mode.hour", "mode.morning", "mode.meal"} << "Study 1 hour";
        // A block in force keeps the study card in its place and only changes its title.
        QTest::newRow("a block in force")
            << pc << PolicyEdit([](QJsonObject &p) { p.insert("quickBlock", QJsonObject{{"noGames", true}}); })
            << QStringList{"mode.study", "mode.hour", "mode.morning", "mode.meal"}
            << "Blocked: Games until you turn it off (you blocked it)";
        QTest::newRow("a TV: no study card") << QStringLiteral("dev-tv-living") << none
                                             << QStringList{"mode.hour", "mode.morning", "mode.meal"} << "";
    }
    void modeCards()
    {
        QFETCH(QString, device);
        QFETCH(PolicyEdit, edit);
        QFETCH(QStringList, cards);
        QFETCH(QString, studyTitle);
        x.reset(device, edit);
        QWidget *strip = deviceCard(deviceRuleScreens::modeCards)(*x.f->session, device, x.f->root.get());
        auto *component = qobject_cast<Component *>(strip);
        // The cards exist only once the strip has been built. It need not be shown for this, since
        // the search below also finds hidden children.
        component->ensureBuilt();
        QStringList names;
        for (ActionTile *card : strip->findChildren<ActionTile *>())
            names << card->objectName();
        // Lists compare element by element, so a wrong order of cards fails just as a missing or
        // extra card does.
        QCOMPARE(names, cards);
        if (!studyTitle.isEmpty())
            QCOMPARE(strip->findChild<ActionTile *>("mode.study")->title(), studyTitle);
        delete strip;
    }

    // Taps: the morning lock, the one-hour study block, ending a timed lock.
    void modeCardTaps_data()
    {
        QTest::addColumn<PolicyEdit>("edit");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // empty: the key is absent
        const PolicyEdit none = [](QJsonObject &) {};
        // All times follow from 08:15: the morning lock runs to 06:30 on day 2, 45 minutes end at
        // 09:00 and one hour of study at 09:15.
        QTest::newRow("morning at 08:15") << none << "mode.morning" << "lockedUntil" << utcText(localAt(2, 6, 30));
        QTest::newRow("45 minutes") << none << "mode.meal" << "lockedUntil" << utcText(localAt(1, 9, 0));
        QTest::newRow("study one hour") << none << "mode.study" << "quickBlock" << utcText(localAt(1, 9, 15));
        QTest::newRow("end the timed lock")
            << PolicyEdit([](QJsonObject &p) { p.insert("lockedUntil", utcText(localAt(1, 9, 0))); }) << "mode.lockedUntil"
            << "lockedUntil" << "";
    }
    void modeCardTaps()
    {
        QFETCH(PolicyEdit, edit);
        QFETCH(QString, card);
        QFETCH(QString, key);
        QFETCH(QString, value);
        x.reset(pc, edit);
        QWidget *strip = deviceCard(deviceRuleScreens::modeCards)(*x.f->session, pc, x.f->root.get());
        // The tap below is a simulated mouse event and not a call of click(), so the strip is
        // shown first.
        strip->show();
        qobject_cast<Component *>(strip)->ensureBuilt();
        const int before = x.puts(pc);
        QTest::mouseClick(strip->findChild<ActionTile *>(card), Qt::LeftButton);
        QTRY_COMPARE(x.puts(pc), before + 1);
        const QJsonObject body = x.lastPut(pc);
        if (value.isEmpty()) {
            // Ending the lock has to remove the key from the body, not send it with an empty
            // value.
            QVERIFY(!body.contains(key));
        } else if (key == QLatin1String("quickBlock")) {
            const QJsonObject qb = body.value(key).toObject();
            QVERIFY(qb.value("noInternet").toBool() && qb.value("noGames").toBool());
            QCOMPARE(qb.value("until").toString(), value);
        } else {
            QCOMPARE(body.value(key).toString(), value);
            // toBool() gives false for a missing key too, so lockedNow may be absent or false.
            // unlockUntil, on the other hand, must not appear at all.
            QVERIFY(!body.value("lockedNow").toBool());
            QVERIFY(!body.contains("unlockUntil"));
        }
        delete strip;
    }

    // Another parent's change arrives after the strip was built: a tap on
    // any card saves on top of it, never over it.
    void modeCardTapCarriesAPushedChange_data()
    {
        QTest::addColumn<QString>("card");
        for (const char *card : {"mode.hour", "mode.morning", "mode.meal", "mode.study"})
            QTest::newRow(card) << QString::fromLatin1(card);
    }
    void modeCardTapCarriesAPushedChange()
    {
        QFETCH(QString, card);
        x.reset();
        QWidget *strip = deviceCard(deviceRuleScreens::modeCards)(*x.f->session, pc, x.f->root.get());
        strip->show();
        qobject_cast<Component *>(strip)->ensureBuilt();
        QJsonObject changed = x.f->service->state().device(pc).value("policy").toObject();
        // If the limit were 33 from the start, the final check would pass even when the pushed
        // change was lost.
        QVERIFY(changed.value("dailyLimitMin").toInt() != 33);
        changed.insert("dailyLimitMin", 33);
        x.player->pushPolicyChange(pc, changed);
        QTRY_COMPARE(x.device(pc).policy.dailyLimitMin, std::optional<int>(33));
        const int before = x.puts(pc);
        // The strip may have been built anew by the push: the card shown now.
        ActionTile *target = nullptr;
        // Old and new cards can share a name while a rebuilt strip still holds the old ones, so a
        // plain findChild could return a hidden one. The visible card is the one a parent could
        // tap.
        for (ActionTile *c : strip->findChildren<ActionTile *>(card))
            if (c->isVisible())
                target = c;
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(x.puts(pc), before + 1);
        QCOMPARE(x.lastPut(pc).value("dailyLimitMin").toInt(), 33);
        delete strip;
    }
};

int main(int argc, char **argv)
{
    // Set before QApplication and any local time is worked out, so the result does not depend on
    // the machine's zone. This zone is UTC+7 without daylight saving: 07:00 local is 00:00 UTC on
    // the same date.
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QApplication app(argc, argv);
    // Declared after the application because the fixture works with widgets, which need a
    // QApplication. Locals are destroyed in reverse order, so the fixture also goes first.
    TestStudyTime test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_study_time.moc"
