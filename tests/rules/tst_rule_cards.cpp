// The dashboard's web filter, apps and schedules cards: their summaries,
// their switches (each changes only its own field) and the editors they
// open through the registered openers.
#include "app/devices/device_dashboard.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/app_rules_screen.h"
#include "app/rules/rule_screens.h"
#include "app/rules/schedules_screen.h"
#include "app/rules/web_filter_screen.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QColor>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

} // namespace

// The fixture lives for the whole run and is reset before each test. Tests edit a copy of the
// stored device, put it back with upsertDevice() and only then open the dashboard, so the cards
// start from that state.
class TestRuleCards : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RulesFixture> f;

    DeviceDashboard *show(const QString &id) { return f->showDashboard(id); }
    // A missing label gives a marker text instead of a null pointer. A comparison then fails with
    // a readable value, and a polling one can go on until the card is there.
    QString subtitle(const QString &card) const
    {
        auto *l = f->find<QLabel>(card + ".subtitle");
        return l ? l->text() : QStringLiteral("<none>");
    }
    // The body the device received, next to the policy the app held before
    // with `edit` applied.
    void compareWithEdited(const DevicePolicy &before, const std::function<void(DevicePolicy &)> &edit)
    {
        // Exactly one put is expected since the reset, so this suits tests that flip one switch
        // once.
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        DevicePolicy expected = before;
        edit(expected);
        // The whole body is compared, so a switch that also changed some other field would fail
        // here.
        QCOMPARE(f->puts(kPc).last(), devicePolicyToJson(expected));
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
        // The dashboard finds the editors through these registered openers, so this has to run
        // before a test clicks a card.
        registerRuleScreens();
    }
    void cleanupTestCase() { f.reset(); }
    void init() { QVERIFY(f->reset()); }

    void summaries()
    {
        ChildDevice d = *f->store->state().device(kPc);
        // The counts expected below are 2 and 3. Two apps are blocked; chrome and minecraft have
        // limits and word has a time window, which makes three limited ones. Minecraft is in both
        // counts.
        d.policy.apps.blockedApps = {"minecraft", "roblox"};
        d.policy.appLimits = {{"chrome", 30}, {"minecraft", 10}};
        d.policy.appWindows = {{"word", {ScheduleSlot{{1}, TimeOfDay{60}, TimeOfDay{120}}}}};
        d.policy.install.block = true;
        d.policy.web.level = WebFilterLevel::strict;
        // A disabled copy under its own id gives the device two schedules, of which the summary
        // must count one.
        Schedule off = d.policy.schedules.first();
        off.id = "s2";
        off.enabled = false;
        d.policy.schedules.append(off);
        f->store->upsertDevice(d);
        QVERIFY(show(kPc));
        const S &s = currentCatalogue();
        QCOMPARE(subtitle("rule.web"), s.webFilterStrict());
        QCOMPARE(subtitle("rule.apps"), s.appsBlockedLimitedCount(2, 3) + " · " + s.installsBlockedState());
        QCOMPARE(subtitle("rule.schedules"), s.schedulesOnCount(1));

        // The dashboard stays open for this part, so the cards have to follow the store by
        // themselves. The install block must go too, because it alone would keep the apps card on.
        d.policy.web.enabled = false;
        d.policy.apps.enabled = false;
        d.policy.install.block = false;
        f->store->upsertDevice(d);
        QTRY_COMPARE(subtitle("rule.web"), s.commonOff());
        QCOMPARE(subtitle("rule.apps"), s.commonOff());
        QVERIFY(!f->find<QAbstractButton>("rule.web.switch")->isChecked());
    }

    void webSwitchChangesOnlyEnabled()
    {
        QVERIFY(show(kPc));
        // The policy is copied before the click, as the switch changes the stored one.
        const DevicePolicy before = f->store->state().device(kPc)->policy;
        QVERIFY(f->click("rule.web.switch"));
        compareWithEdited(before, [](DevicePolicy &p) { p.web.enabled = false; });
        // The switch sits on a card that opens its editor when clicked, so a click on the switch
        // must not also count as a click on the card.
        QVERIFY(f->find<WebFilterScreen>("webFilterScreen") == nullptr);
    }

    void appsSwitchOffAlsoLiftsTheInstallBlock()
    {
        ChildDevice d = *f->store->state().device(kPc);
        d.policy.install.block = true;
        // With an allowed app in place, the test can tell a full reset of the install rules from
        // one that merely clears the block.
        d.policy.install.allowApps = {"chrome"};
        d.policy.apps.enabled = false;
        f->store->upsertDevice(d);
        QVERIFY(show(kPc));
        // Apps off but installs blocked: the card is on, and off lifts both.
        QVERIFY(f->find<QAbstractButton>("rule.apps.switch")->isChecked());
        QVERIFY(f->click("rule.apps.switch"));
        compareWithEdited(d.policy, [](DevicePolicy &p) {
            p.apps.enabled = false;
            p.install = InstallRules{};
        });
    }

    void appsSwitchOnLeavesInstallAlone()
    {
        ChildDevice d = *f->store->state().device(kPc);
        d.policy.apps.enabled = false;
        d.policy.install.allowApps = {"chrome"};
        // An allowance still running for ten minutes would be lost if switching on reset the
        // install rules the way switching off does. With no install block the card starts as off.
        d.policy.install.allowUntil = QDateTime::currentDateTimeUtc().addSecs(600);
        f->store->upsertDevice(d);
        QVERIFY(show(kPc));
        QVERIFY(!f->find<QAbstractButton>("rule.apps.switch")->isChecked());
        QVERIFY(f->click("rule.apps.switch"));
        compareWithEdited(d.policy, [](DevicePolicy &p) { p.apps.enabled = true; });
    }

    void cardsOpenTheirEditors()
    {
        QVERIFY(show(kPc));
        // The click goes to a fixed point on the card's body. Landing on the switch would change
        // the policy and break the last check of this test.
        QTest::mouseClick(f->find<QWidget>("rule.web"), Qt::LeftButton, {}, QPoint(60, 50));
        QTRY_VERIFY(f->find<WebFilterScreen>("webFilterScreen"));
        f->find<WebFilterScreen>("webFilterScreen")->close();
        QTest::mouseClick(f->find<QWidget>("rule.schedules"), Qt::LeftButton, {}, QPoint(60, 50));
        QTRY_VERIFY(f->find<SchedulesScreen>("schedulesScreen"));
        // The editor received the device's own schedule and did not start empty.
        QCOMPARE(f->find<SchedulesScreen>("schedulesScreen")->schedules().size(), 1);
        f->find<SchedulesScreen>("schedulesScreen")->close();
        QTest::mouseClick(f->find<QWidget>("rule.apps"), Qt::LeftButton, {}, QPoint(60, 50));
        QTRY_VERIFY(f->find<AppRulesScreen>("appRulesScreen"));
        f->find<AppRulesScreen>("appRulesScreen")->close();
        // Opening and closing the editors without a change must send nothing; the wait leaves room
        // for a late put.
        QTest::qWait(50);
        QVERIFY(f->puts(kPc).isEmpty());
    }

    // The dashboard's mode strip: each lock tile's icon in its own colour.
    void modeCardColours_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("a timed lock running") << "mode.lockedUntil" << QColor(0xD9653B);
        QTest::newRow("one hour") << "mode.hour" << QColor(0x1C8C77);
        QTest::newRow("until the morning") << "mode.morning" << QColor(0x8A56C2);
    }
    void modeCardColours()
    {
        QFETCH(QString, card);
        QFETCH(QColor, colour);
        // The strip has a "lockedUntil" tile to look at when a lock is running, so the end is set
        // far ahead. The same state serves the other rows.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) { p.insert("lockedUntil", "2099-01-01T10:00:00Z"); }));
        QVERIFY(show(kPc));
        QLabel *title = nullptr;
        // The extra brackets keep the assignment inside the macro's condition, so the label is
        // looked up again on each try.
        QTRY_VERIFY((title = f->find<QLabel>(card + ".icon")) != nullptr);
        // Polishing applies the widget's style, and with it any style sheet colours, to the
        // palette that is read next.
        title->ensurePolished();
        // Comparing rgb() values leaves out the colour spec, which QColor's own equality would
        // take into account.
        QCOMPARE(title->palette().color(title->foregroundRole()).rgb(), colour.rgb());
        // One row takes the picture, as the strip holds the same tiles in each of them.
        if (card == QLatin1String("mode.morning")) {
            f->scrollTo(title);
            f->shoot(QStringLiteral("mode-strip"));
        }
    }
};

QTEST_MAIN(TestRuleCards)
#include "tst_rule_cards.moc"
