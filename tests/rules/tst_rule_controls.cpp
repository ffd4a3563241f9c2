/*
 * Tests the building blocks of the rule editors without a service: texts for day sets and time
 * slots, the duration picker, the time-slot editor, and the switch that turns the iPhone app rules
 * off and on. The language is set to Vietnamese first, because many expected texts are written out
 * in it. Dialogs are created in the test, worked through their object names, and give their result
 * through Screen::finished, which must be connected before the confirming click.
 */
#include "app/kit/duration_picker.h"
#include "app/kit/rule_texts.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/language_choice.h"
#include "app/rules/time_slot_editor_screen.h"
#include "app/service/ios_app_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Days run from 1 for Monday to 7 for Sunday, and the times are "HH:mm" texts.
ScheduleSlot slot(std::set<int> days, const char *start, const char *end)
{
    return ScheduleSlot{std::move(days), TimeOfDay::parse(QString::fromLatin1(start)), TimeOfDay::parse(QString::fromLatin1(end))};
}

} // namespace

class TestRulePieces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Both calls are made before any text is compared, as the tables mix fixed Vietnamese
        // texts with ones taken from the current catalogue.
        chooseLanguage(QStringLiteral("vi"));
        pickAppLanguageCode(u"vi");
    }

    // In Vietnamese labels Monday is T2, so the label is one above the day number, and Sunday is
    // CN. Three or more days in a row become a range while two stay a list: 1, 2, 3, 5, 6 gives
    // "T2–T4, T6, T7".
    void daySets_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QList<int>{} << "";
        QTest::newRow("two days") << QList<int>{1, 2} << "T2, T3";
        QTest::newRow("three days are a range") << QList<int>{1, 2, 3} << "T2–T4";
        // Sunday stays at the end of the week, so it is not joined with the Monday after it.
        QTest::newRow("Sunday and Monday do not wrap") << QList<int>{7, 1} << "T2, CN";
        QTest::newRow("weekdays") << QList<int>{1, 2, 3, 4, 5} << "T2–T6";
        QTest::newRow("mixed") << QList<int>{1, 2, 3, 5, 6} << "T2–T4, T6, T7";
        QTest::newRow("every day") << QList<int>{1, 2, 3, 4, 5, 6, 7} << currentCatalogue().rulesEveryDay();
    }
    void daySets()
    {
        QFETCH(QList<int>, days);
        QFETCH(QString, text);
        // The set sorts the days and drops repeats, so the order in a row does not matter.
        QCOMPARE(formatDaySet(std::set<int>(days.begin(), days.end())), text);
    }

    void slotsAndSummaries()
    {
        QCOMPARE(formatScheduleSlot(slot({1, 2, 3, 4, 5}, "19:00", "20:30")), QStringLiteral("T2–T6 19:00–20:30"));
        // Only the end of the text is compared, which leaves the wording before the times of an
        // overnight slot open.
        QVERIFY(formatScheduleSlot(slot({6}, "22:00", "06:00")).endsWith(QStringLiteral("22:00–06:00")));
        // Midnight to midnight stands for the whole day. The catalogue's text is lowered because
        // it follows the day label inside a line.
        QCOMPARE(formatScheduleSlot(slot({6}, "00:00", "00:00")), QStringLiteral("T7 ") + currentCatalogue().rulesAllDay().toLower());
        QCOMPARE(appRuleSummary(std::nullopt, {}), QString());
        // The limit comes first, then the slots in the order given, joined by semicolons. Days
        // within a slot use commas, so the two levels stay apart.
        const QString both = appRuleSummary(30, {slot({6, 7}, "09:00", "11:00"), slot({1}, "19:00", "20:00")});
        QCOMPARE(both, currentCatalogue().rulesLimitPerDay(QStringLiteral("30 phút")) + QStringLiteral(" · T7, CN 09:00–11:00; T2 19:00–20:00"));
        QCOMPARE(weekdayShortLabels().value(7), QStringLiteral("CN"));
    }

    // Where the duration picker starts, and its confirm button at zero.
    void durationPicker_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        // The minutes field moves in steps of five and rounds down: 1439 is 23 h 59, which starts
        // at 55.
        QTest::newRow("1439") << 1439 << 23 << 55;
        // 1500 is 25 h 0. The hours stop at 23 and the minutes keep their own value, so the start
        // is 23:00 and not the last possible 23:55.
        QTest::newRow("1500") << 1500 << 23 << 0;
        QTest::newRow("62") << 62 << 1 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        // stepperPickerStart() replaces both ends of the stepper, 1440 with two hours and 0 with
        // one hour. A value between them, such as 45, passes through.
        QTest::newRow("stepper at 1440") << stepperPickerStart(1440) << 2 << 0;
        QTest::newRow("stepper at 0") << stepperPickerStart(0) << 1 << 0;
        QTest::newRow("stepper at 45") << stepperPickerStart(45) << 0 << 45;
    }
    void durationPicker()
    {
        QFETCH(int, initial);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        DurationPickerDialog dialog(initial);
        dialog.show();
        dialog.ensureBuilt();
        QCOMPARE(dialog.hours(), hours);
        QCOMPARE(dialog.minutes(), minutes);
        auto *ok = dialog.findChild<QPushButton *>("okButton");
        // A duration of zero cannot be confirmed.
        QCOMPARE(ok->isEnabled(), hours * 60 + minutes != 0);
        if (initial == 0) {
            // With steps of five minutes, index 6 is 30 minutes, which is enough to enable the
            // button while the hours are still 0.
            dialog.findChild<QComboBox *>("minutesField")->setCurrentIndex(6);
            QVERIFY(ok->isEnabled());
        }
        // Confirming 1 h 30 gives 90.
        dialog.findChild<QComboBox *>("hoursField")->setCurrentIndex(1);
        // Both fields are set whatever the row began with, so each row ends at 60 + 30 = 90.
        dialog.findChild<QComboBox *>("minutesField")->setCurrentIndex(6);
        QVariant result;
        connect(&dialog, &Screen::finished, this, [&](const QVariant &r) { result = r; });
        ok->click();
        QCOMPARE(result.toInt(), 90);
    }

    // The time-slot editor's limit chips, save, presets and all-day chip.
    void timeSlotEditor()
    {
        // 150 minutes has no chip of its own, so the editor has to open with the custom chip
        // checked and the amount in its text.
        TimeSlotEditorScreen editor("Games", {}, 150, {}, nullptr);
        editor.show();
        editor.ensureBuilt();
        auto *custom = editor.findChild<QPushButton *>("slots.limit.custom");
        QVERIFY(custom->isChecked());
        QVERIFY(custom->text().contains(QStringLiteral("2 giờ 30 phút")) || custom->text().contains(QStringLiteral("2")));
        // 60 has its own chip, so the mark moves there and leaves the custom one. This limit is
        // also what the save at the end must return.
        editor.setLimit(60);
        QVERIFY(editor.findChild<QPushButton *>("slots.limit.60")->isChecked());
        QVERIFY(!editor.findChild<QPushButton *>("slots.limit.custom")->isChecked());
        // Empty list: save at once.
        QVERIFY(editor.findChild<QPushButton *>("slots.save")->isEnabled());
        // The weekday preset twice gives two equal slots.
        editor.findChild<QPushButton *>("slots.preset0")->click();
        editor.findChild<QPushButton *>("slots.preset0")->click();
        QCOMPARE(editor.slots().size(), 2);
        // Equal slots are kept side by side and not merged. The steps below change them one at a
        // time by index.
        QCOMPARE(editor.slots().at(0), editor.slots().at(1));
        // Removing the last day of a slot disables save; adding it back enables it.
        editor.replaceScheduleSlot(0, copyTimeSlot(editor.slots().at(0), std::set<int>{}));
        QVERIFY(!editor.findChild<QPushButton *>("slots.save")->isEnabled());
        // Without days there is no sensible slot text, so the row shows the message that no days
        // are selected.
        QCOMPARE(editor.findChild<QFrame *>("slot0")->findChild<QLabel *>("slot.text")->text(),
                 currentCatalogue().scheduleNoDaysSelected());
        // One day is enough to make the slot valid again. The row is looked up afresh, as
        // replacing a slot may have rebuilt it.
        editor.findChild<QFrame *>("slot0")->findChild<QPushButton *>("slot.day3")->click();
        QVERIFY(editor.findChild<QPushButton *>("slots.save")->isEnabled());
        // All day off on 00:00–00:00 gives 19:00–20:30.
        editor.replaceScheduleSlot(1, copyTimeSlot(editor.slots().at(1), std::nullopt, TimeOfDay{0}, TimeOfDay{0}));
        editor.findChild<QFrame *>("slot1")->findChild<QPushButton *>("slot.allDay")->click();
        QCOMPARE(editor.slots().at(1).start.toString(), QStringLiteral("19:00"));
        QCOMPARE(editor.slots().at(1).end.toString(), QStringLiteral("20:30"));
        // An overnight slot says so.
        editor.replaceScheduleSlot(1, copyTimeSlot(editor.slots().at(1), std::nullopt, TimeOfDay{22 * 60}, TimeOfDay{6 * 60}));
        QVERIFY(editor.findChild<QFrame *>("slot1")->findChild<QLabel *>("slot.overnight"));
        QVariant result;
        connect(&editor, &Screen::finished, this, [&](const QVariant &r) { result = r; });
        editor.findChild<QPushButton *>("slots.save")->click();
        const auto saved = result.value<TimeSlotEditorResult>();
        // The result carries the limit set near the start and both slots, so the edits in between
        // have not disturbed either.
        QCOMPARE(saved.limit, std::optional<int>(60));
        QCOMPARE(saved.slots.size(), 2);
    }

    // Switching the iPhone app rules off and on again restores them exactly.
    void iosToggleRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("ios");
        QTest::addColumn<QByteArray>("onWithoutSaved"); // "" when the row restores
        // This row holds what a careless switch could lose: a key the app does not model, an extra
        // "name" inside a group, a false value, and rules for a group missing from the reported
        // list.
        QTest::newRow("restrictions and groups")
            << QByteArray(R"({"allowOnly":true,"denyInstall":false,"noPrivate":true,"call":{"x":1},
                 "groups":{"g1":{"locked":true,"limitMin":30,"name":"keep"},"gone":{"windows":[{"days":[1],"start":"08:00","end":"09:00"}]}}})")
            << QByteArray();
        // With no earlier rules to bring back, switching on still has to do something, so it locks
        // the groups that the phone reports.
        QTest::newRow("nothing saved locks every reported group")
            << QByteArray(R"({"groups":{}})") << QByteArray(R"({"g1":{"locked":true},"g2":{"locked":true}})");
    }
    void iosToggleRoundTrip()
    {
        QFETCH(QByteArray, ios);
        QFETCH(QByteArray, onWithoutSaved);
        const QList<IosGroup> reported{{"g1", "Games"}, {"g2", "Social"}};
        const QJsonObject start = QJsonDocument::fromJson(ios).object();
        // The later call that switches on gets nothing but this object, so the earlier rules have
        // to travel inside it.
        const QJsonObject off = iosAppRulesToggled(start, reported, false);
        ChildDevice d;
        d.policy.ios = off;
        // The rules kept for later must not count as active while the switch is off.
        QVERIFY(!iosAppRulesActive(d));
        const QJsonObject on = iosAppRulesToggled(off, reported, true);
        if (onWithoutSaved.isEmpty()) {
            QJsonObject want = start;
            // The whole object is compared, so no trace of the kept copy may remain once the rules
            // are back.
            QCOMPARE(on, want);
        } else {
            // This branch checks the groups alone and leaves the other keys of the object open.
            QCOMPARE(on.value("groups").toObject(), QJsonDocument::fromJson(onWithoutSaved).object());
        }
        d.policy.ios = on;
        QVERIFY(iosAppRulesActive(d));
    }
};

QTEST_MAIN(TestRulePieces)
#include "tst_rule_controls.moc"
