// The schedules page and the schedule editor over the family double, with
// an injected clock for the ids they make.
#include "app/kit/busy_action_button.h"
#include "app/kit/navigation_kit.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/schedule_editor_screen.h"
#include "app/rules/schedules_screen.h"
#include "app/rules/weekday_labels.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
// The 123 milliseconds reappear at the end of the ids, which shows that they are not cut to whole
// seconds.
constexpr qint64 kNow = 1767225600123; // 2026-01-01T00:00:00.123Z

// Start and end are minutes after midnight: 600 is 10:00 and 660 is 11:00.
Schedule rule(const QString &id, const QString &label, std::set<int> days, int start, int end, ScheduleAction action,
              bool enabled = true)
{
    return Schedule{id, label, std::move(days), TimeOfDay{start}, TimeOfDay{end}, action, enabled};
}

} // namespace

// The tests put schedules in the store, open the page on them, work it by object name and then
// look at page->schedules() for the unsaved list or at the recorded saves for what was sent. The
// fixture is shared, the page belongs to one test.
class TestSchedules : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RulesFixture> f;
    QPointer<SchedulesScreen> page;
    // The page's clock reads this member, so a test moves time on by changing it while the page is
    // open.
    qint64 now = kNow;

    // Writes the schedules straight into the store, which sends nothing, so the save counts in the
    // tests start at zero. Returns null if the page is not visible within 20 seconds; callers wrap
    // it in QVERIFY to stop there.
    SchedulesScreen *open(QList<Schedule> schedules)
    {
        ChildDevice d = *f->store->state().device(kPc);
        d.policy.schedules = std::move(schedules);
        f->store->upsertDevice(d);
        // Captures this rather than a value, so the time is looked up at each call.
        page = new SchedulesScreen(*f->session, d, [this] { return now; });
        openAdaptiveScreen(page, f->root.get());
        if (!QTest::qWaitFor([&] { return page && page->isVisible(); }, 20000))
            return nullptr;
        return page;
    }
    // Null while no editor is open, which lets tests wait for it with QTRY_VERIFY(editor()).
    ScheduleEditorScreen *editor() const { return f->find<ScheduleEditorScreen>("scheduleEditor"); }
    bool shown(const QString &name) const { return f->find<QWidget>(name) != nullptr; }
    QString text(const QString &name) const
    {
        auto *l = f->find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Returns true once the editor is destroyed or hidden, so callers can read page->schedules()
    // straight afterwards. This only changes the page's list; nothing is sent before savePage().
    bool saveEditor()
    {
        ScheduleEditorScreen *e = editor();
        if (!f->click("scheduleEditor.save"))
            return false;
        QPointer<ScheduleEditorScreen> gone(e);
        return QTest::qWaitFor([&] { return !gone || !gone->isVisible(); }, 20000);
    }
    // True means the button was clicked, not that the save is done. Callers then wait for a
    // recorded save or for the page to go.
    bool savePage()
    {
        auto *b = f->find<BusyActionButton>("schedules.save");
        if (!b)
            return false;
        QTest::mouseClick(b->findChild<QAbstractButton *>("busyActionLabel"), Qt::LeftButton);
        return true;
    }
    // Takes the schedules of the latest save. No save at all also gives an empty array, so callers
    // first wait until one has been made.
    QJsonArray putSchedules() const
    {
        const QList<QJsonObject> puts = f->puts(kPc);
        return puts.isEmpty() ? QJsonArray{} : puts.last().value("schedules").toArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        QVERIFY(f->reset());
        // presetTwiceGivesTwoSchedules() moves the clock on, and the ids expected elsewhere count
        // from kNow.
        now = kNow;
    }
    void cleanup()
    {
        delete page;
    }

    void emptyDeviceShowsPresets()
    {
        QVERIFY(open({}));
        QVERIFY(shown("schedules.empty"));
        QCOMPARE(text("schedules.presetsHint"), QStringLiteral("Ready-made templates. Tap to add, then adjust the times for your family:"));
        // In the order of the letters a to d. Only the end of each button's text is compared, as
        // the template's name comes before the times.
        const QStringList want = {"21:30-06:30", "19:30-21:00", "18:30-19:15", "07:00-16:30"};
        const char letters[] = {'a', 'b', 'c', 'd'};
        for (int i = 0; i < 4; ++i) {
            auto *b = f->find<QAbstractButton>(QStringLiteral("schedules.preset.") + QLatin1Char(letters[i]));
            QVERIFY(b);
            QVERIFY2(b->text().endsWith(want.at(i)), qPrintable(b->text()));
        }
        // The list has the same order as the buttons, so index 1 is preset b, on days 1 to 5 from
        // 19:30 to 21:00.
        const QList<Schedule> presets = schedulePresets(kNow);
        QVERIFY(presets.at(1).action == ScheduleAction::noGames);
        QCOMPARE(presets.at(1).days, (std::set<int>{1, 2, 3, 4, 5}));
        QVERIFY(presets.at(3).action == ScheduleAction::noInternet);
    }

    // A preset chosen and saved twice gives two schedules.
    void presetTwiceGivesTwoSchedules()
    {
        QVERIFY(open({}));
        QVERIFY(f->click("schedules.preset.a"));
        QTRY_VERIFY(editor());
        QVERIFY(saveEditor());
        // A preset's id is "s", the time in milliseconds and its letter. 1767225600123 + 1500 =
        // 1767225601623, so the second id differs; at the same instant both would be equal.
        now += 1500;
        QVERIFY(f->click("schedules.preset.a"));
        QTRY_VERIFY(editor());
        QVERIFY(saveEditor());
        QCOMPARE(page->schedules().size(), 2);
        QCOMPARE(page->schedules().at(0).id, QStringLiteral("s1767225600123a"));
        QCOMPARE(page->schedules().at(1).id, QStringLiteral("s1767225601623a"));
        QVERIFY(!shown("schedules.empty"));
        QVERIFY(savePage());
        // The page goes away after the save was accepted, so the body can be read without further
        // waiting.
        QTRY_VERIFY(!page);
        QCOMPARE(putSchedules().size(), 2);
        QCOMPARE(putSchedules().at(0).toObject().value("start").toString(), QStringLiteral("21:30"));
    }

    void editReplacesInPlaceAndNewGoesLast()
    {
        QVERIFY(open({rule("s1", "One", {1}, 600, 660, ScheduleAction::lock),
                      rule("s2", "Two", {2}, 700, 760, ScheduleAction::noGames, false)}));
        // A click on the card itself opens the editor; the switch on it is a separate button.
        QTest::mouseClick(f->find<QWidget>("schedules.card.s1"), Qt::LeftButton);
        QTRY_VERIFY(editor());
        // The spaces around the name are there to be trimmed on saving.
        f->find<QLineEdit>("scheduleEditor.name")->setText("  Renamed ");
        QVERIFY(f->click("scheduleEditor.action.noInternet"));
        QVERIFY(saveEditor());
        QCOMPARE(page->schedules().size(), 2);
        QCOMPARE(page->schedules().at(0).id, QStringLiteral("s1"));
        QCOMPARE(page->schedules().at(0).label, QStringLiteral("Renamed"));
        QVERIFY(page->schedules().at(0).action == ScheduleAction::noInternet);
        // The times were not touched, so 600 and 660 still read 10:00 and 11:00.
        QCOMPARE(text("schedules.card.s1.title"), QStringLiteral("Renamed · 10:00 - 11:00"));

        // Editing keeps the id and a switched-off schedule stays off.
        QTest::mouseClick(f->find<QWidget>("schedules.card.s2"), Qt::LeftButton);
        // Saved without a change: s2 was built switched off, and passing through the editor must
        // not turn it on.
        QTRY_VERIFY(editor());
        QVERIFY(saveEditor());
        QCOMPARE(page->schedules().at(1).enabled, false);

        QVERIFY(f->click("schedules.add"));
        QTRY_VERIFY(editor());
        QVERIFY(saveEditor());
        QCOMPARE(page->schedules().size(), 3);
        // Made with the add button, so the id has no preset letter after the time. It stands at
        // index 2, behind the two that were there.
        QCOMPARE(page->schedules().at(2).id, QStringLiteral("s1767225600123"));
    }

    void threeSchedulesWithPresets()
    {
        // The first one runs from minute 1290 to minute 390, so it ends on the next morning. All
        // seven days make its subtitle say every day instead of listing them.
        QVERIFY(open({rule("s1", "Bedtime", {1, 2, 3, 4, 5, 6, 7}, 21 * 60 + 30, 6 * 60 + 30, ScheduleAction::lock),
                      rule("s2", "Homework time", {1, 2, 3, 4, 5}, 19 * 60 + 30, 21 * 60, ScheduleAction::noGames),
                      rule("s3", "School time", {1, 2, 3, 4, 5}, 7 * 60, 16 * 60 + 30, ScheduleAction::noInternet, false)}));
        QVERIFY(!shown("schedules.empty"));
        QCOMPARE(text("schedules.card.s1.subtitle"),
                 scheduleActionLabel(ScheduleAction::lock) + " · " + currentCatalogue().rulesEveryDay());
        QVERIFY(!f->find<QAbstractButton>("schedules.card.s3.switch")->isChecked());
        f->shoot("schedules-presets-three");
    }

    // Switching off is not deleting: the card stays and the schedule is sent with enabled false.
    // Reading it with a default of true makes a missing key fail.
    void switchOffIsSentAndKept()
    {
        QVERIFY(open({rule("s1", "One", {1}, 600, 660, ScheduleAction::lock)}));
        QVERIFY(f->click("schedules.card.s1.switch"));
        QVERIFY(shown("schedules.card.s1"));
        QVERIFY(savePage());
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        QCOMPARE(putSchedules().size(), 1);
        QCOMPARE(putSchedules().at(0).toObject().value("enabled").toBool(true), false);
    }

    // A long press asks before removing. The first round answers no and must leave the list alone,
    // the second answers yes and must empty it.
    void longPressAnsweredNoRemovesNothing()
    {
        QVERIFY(open({rule("s1", "One", {1}, 600, 660, ScheduleAction::lock)}));
        QWidget *card = f->find<QWidget>("schedules.card.s1");
        // Pressed and held until the question appears, then released; a plain click would open the
        // editor.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(f->find<QAbstractButton>("cancelButton"));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(20, 10));
        // The release that ends a long press must not count as a tap on the card.
        QVERIFY(!editor());
        QVERIFY(f->click("cancelButton"));
        // Nothing is expected to happen, so there is nothing to poll for; the pause gives a late
        // removal time to show.
        QTest::qWait(100);
        QCOMPARE(page->schedules().size(), 1);

        // Uses the same card widget again, so it has to outlive the answer no.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(f->find<QAbstractButton>("confirmButton"));
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(f->click("confirmButton"));
        QTRY_COMPARE(page->schedules().size(), 0);
        QTRY_VERIFY(shown("schedules.empty"));
    }

    void dayTexts()
    {
        pickAppLanguageCode(u"vi");
        QCOMPARE(scheduleDaysText({1, 3, 5}), QStringLiteral("T2, T4, T6"));
        // Days come out by number and not as written: 1 is T2 and 7 is CN, so {7, 1} reads T2, CN.
        QCOMPARE(scheduleDaysText({7, 1}), QStringLiteral("T2, CN"));
        // The page below is compared with English texts, and later tests expect English too.
        pickAppLanguageCode(u"en");
        QCOMPARE(scheduleDaysText({1, 2, 3, 4, 5, 6, 7}), currentCatalogue().rulesEveryDay());
        QVERIFY(open({rule("s1", "One", {1, 3, 5}, 600, 660, ScheduleAction::noGames)}));
        QCOMPARE(text("schedules.card.s1.subtitle"),
                 scheduleActionLabel(ScheduleAction::noGames) + " · " + scheduleDaysText({1, 3, 5}));
    }

    // Saving replaces only "schedules" of the policy as the app state holds
    // it: a quick block lifted and another parent's change survive.
    void saveKeepsWhatChangedMeanwhile()
    {
        // Pushed before the page opens, so the page starts from a policy that still has the block.
        // A save built from that starting copy would send it back.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            p.insert("quickBlock", QJsonObject{{"noInternet", true}, {"noGames", true}});
        }));
        QVERIFY(open({}));
        QVERIFY(f->click("schedules.preset.d"));
        QTRY_VERIFY(editor());
        QVERIFY(saveEditor());
        // Lifts the block in the app state behind the page's back, as an unblock elsewhere in the
        // app would.
        ChildDevice lifted = *f->store->state().device(kPc);
        lifted.policy.quickBlock.reset();
        f->store->upsertDevice(lifted);
        // The other parent's change arrives as a device push while the page is open and holds an
        // unsaved schedule.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) {
            p.remove("quickBlock");
            QJsonObject web = p.value("web").toObject();
            web.insert("blockList", QJsonArray{"other.example"});
            p.insert("web", web);
        }));
        QVERIFY(savePage());
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        const QJsonObject body = f->puts(kPc).last();
        // A missing quickBlock and a null one both mean that no block is sent.
        QVERIFY(!body.contains("quickBlock") || body.value("quickBlock").isNull());
        // This entry came after the page opened, so it can only be in the body if the save started
        // from the current state.
        QCOMPARE(body.value("web").toObject().value("blockList").toArray(), QJsonArray{"other.example"});
        QCOMPARE(body.value("schedules").toArray().size(), 1);
        QCOMPARE(body.value("schedules").toArray().at(0).toObject().value("action").toString(), QStringLiteral("noInternet"));
    }

    // The editor on its own.
    void newScheduleStart()
    {
        QVERIFY(open({}));
        QVERIFY(f->click("schedules.add"));
        QTRY_VERIFY(editor());
        // A new schedule starts as bedtime: lock, all seven days, 21:30 to 06:30. The end is
        // earlier than the start, so the overnight note shows.
        QCOMPARE(f->find<QLineEdit>("scheduleEditor.name")->text(), currentCatalogue().scheduleBedtime());
        QVERIFY(checked("scheduleEditor.action.lock"));
        QCOMPARE(f->find<QAbstractButton>("scheduleEditor.start")->text(), currentCatalogue().scheduleSlotFrom("21:30"));
        QCOMPARE(f->find<QAbstractButton>("scheduleEditor.end")->text(), currentCatalogue().scheduleSlotTo("06:30"));
        QVERIFY(shown("scheduleEditor.overnight"));
        for (int d = 1; d <= 7; ++d)
            QVERIFY(checked(QStringLiteral("scheduleEditor.day%1").arg(d)));
        f->shoot("schedule-editor-overnight");
        QVERIFY(f->click("scheduleEditor.suggest.2"));
        QCOMPARE(f->find<QLineEdit>("scheduleEditor.name")->text(), currentCatalogue().scheduleDowntime());
    }

    void saveDisabledAndEmptyName()
    {
        QVERIFY(open({}));
        QVERIFY(f->click("schedules.add"));
        QTRY_VERIFY(editor());
        // A new schedule has all seven days on, so one click on each clears them all. Save needs
        // at least one day.
        for (int d = 1; d <= 7; ++d)
            QVERIFY(f->click(QStringLiteral("scheduleEditor.day%1").arg(d)));
        QVERIFY(!f->find<QAbstractButton>("scheduleEditor.save")->isEnabled());
        QVERIFY(f->click("scheduleEditor.day6"));
        QVERIFY(f->find<QAbstractButton>("scheduleEditor.save")->isEnabled());

        // Start equal to end disables save.
        editor()->setTimePicker([](QWidget *, TimeOfDay) -> QCoro::Task<std::optional<TimeOfDay>> {
            co_return TimeOfDay{6 * 60 + 30};
        });
        QVERIFY(f->click("scheduleEditor.start"));
        // The picker is awaited, so the button's state is polled. Equal times do not count as
        // overnight either.
        QTRY_VERIFY(!f->find<QAbstractButton>("scheduleEditor.save")->isEnabled());
        QVERIFY(!shown("scheduleEditor.overnight"));
        // With the end moved to 08:00 the span is 06:30 to 08:00 and save is allowed again.
        editor()->setTimePicker([](QWidget *, TimeOfDay) -> QCoro::Task<std::optional<TimeOfDay>> {
            co_return TimeOfDay{8 * 60};
        });
        QVERIFY(f->click("scheduleEditor.end"));
        QTRY_VERIFY(f->find<QAbstractButton>("scheduleEditor.save")->isEnabled());

        // A name of spaces only is taken as empty, and the chosen action's label is saved in its
        // place.
        f->find<QLineEdit>("scheduleEditor.name")->setText("   ");
        QVERIFY(f->click("scheduleEditor.action.noGames"));
        QVERIFY(saveEditor());
        const Schedule saved = page->schedules().last();
        QCOMPARE(saved.label, scheduleActionLabel(ScheduleAction::noGames));
        // Only day 6 was switched back on after the clearing.
        QCOMPARE(saved.days, std::set<int>{6});
        QCOMPARE(saved.start.toString(), QStringLiteral("06:30"));
        QCOMPARE(saved.end.toString(), QStringLiteral("08:00"));
    }

    void backDropsChanges()
    {
        QVERIFY(open({rule("s1", "One", {1}, 600, 660, ScheduleAction::lock)}));
        QVERIFY(f->click("schedules.card.s1.switch"));
        QVERIFY(f->click("backButton"));
        QTRY_VERIFY(!page || !page->isVisible());
        // Gives a save that was wrongly started on the way out time to be recorded before the list
        // is checked.
        QTest::qWait(100);
        QVERIFY(f->puts(kPc).isEmpty());
    }

private:
    // False for a missing button too, so it can confirm a checked state but not an unchecked one.
    bool checked(const QString &name) const
    {
        auto *b = f->find<QAbstractButton>(name);
        return b && b->isChecked();
    }
};

QTEST_MAIN(TestSchedules)
#include "tst_schedules.moc"
