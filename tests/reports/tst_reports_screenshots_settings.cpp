#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/home/screenshots_tab_page.h"
#include "app/kit/access_rules.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/rule_editor_openers.h"
#include "app/kit/screenshot_settings_edit.h"
#include "app/kit/preferences_store.h"
#include "app/l10n/current_catalogue.h"
#include "app/reports/screenshot_hour_list.h"
#include "app/reports/screenshot_settings_screen.h"
#include "app/reports/screenshots_tab.h"
#include "app/service/family_store.h"
#include "tests/devices/devices_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/family/screenshot_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

class TestReportsScreenshotsSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<ChildDevicePlayer> devices;
    std::unique_ptr<ScreenshotPlayer> shots;
    QPointer<HomeScreen> home;

    QWidget *shown(const QString &name) const { return f->find<QWidget>(name); }
    template<typename T>
    T *shownAs(const QString &name) const { return qobject_cast<T *>(shown(name)); }
    ScreenshotSettingsScreen *screen() const { return f->find<ScreenshotSettingsScreen>(QStringLiteral("screenshotSettings")); }
    void setCapture(const ScreenshotSettings &settings)
    {
        editDevice(*f->store, kPc, [settings](ChildDevice &d) { d.policy.screenshots = settings; });
    }
    // The dashboard's screenshots card, tapped as the parent does.
    bool tapCard()
    {
        home->selectTab(int(HomeTab::overview));
        auto *card = [&] {
            QWidget *found = nullptr;
            waitFor([&] { return (found = shown(QStringLiteral("rule.screenshots"))) != nullptr; });
            return found;
        }();
        if (!card)
            return false;
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
        return true;
    }
    bool openSettings() { return tapCard() && waitFor([&] { return screen() && screen()->isVisible(); }); }
    void save() { shown(QStringLiteral("screenshotSettings.save"))->findChild<QAbstractButton *>(QStringLiteral("busyActionLabel"))->click(); }
    QJsonObject savedShots() const
    {
        const QList<QJsonObject> all = devices->policies(kPc);
        return all.isEmpty() ? QJsonObject() : all.last().value(QLatin1String("screenshots")).toObject();
    }
    int deletes() const { return int(shots->deletes().size()); }
    // Asks to delete everything and answers the question.
    bool deleteAll(bool confirm)
    {
        shownAs<QAbstractButton>(QStringLiteral("screenshotSettings.deleteAll"))->click();
        if (!waitFor([&] { return shown(QStringLiteral("confirmDialog")) != nullptr; }))
            return false;
        auto *answer = shownAs<QAbstractButton>(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"));
        if (!answer)
            return false;
        answer->click();
        return waitFor([&] { return shown(QStringLiteral("confirmDialog")) == nullptr; });
    }
    static bool waitFor(const std::function<bool()> &done, int ms = 20000) { return QTest::qWaitFor(done, ms); }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        devices = std::make_unique<ChildDevicePlayer>(*f->service);
        devices->playEveryDevice();
        shots = std::make_unique<ScreenshotPlayer>(*f->service);
        registerDeviceDashboard({}, {});
        registerScreenshotsTab();
        registerScreenshotScreens();
        QVERIFY(openPreferences() && openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true));
        home = new HomeScreen(*f->session);
        f->root->resize(1200, 900);
        f->root->navigator()->push(home);
        QVERIFY(QTest::qWaitForWindowExposed(f->root->window()));
        f->store->selectDevice(kPc);
        QVERIFY(waitFor([&] { return home->findChild<DeviceDashboard *>() != nullptr; }));
    }
    void cleanupTestCase()
    {
        setHomeTabContent(HomeTab::overview, {});
        setHomeTabContent(HomeTab::screenshots, {});
        home.clear();
        f.reset();
    }
    void init()
    {
        editFamily(*f->store, [](FamilyState &s) { s.role = MemberRole::owner; });
        f->root->resize(1200, 900);
        setCapture({true, 300, 7});
        devices->setMode(ChildDevicePlayer::Mode::answer);
        shots->setDeleteStatus(0);
        shots->clearRequests();
    }
    void cleanup()
    {
        if (ScreenshotSettingsScreen *open = screen())
            open->close();
        QVERIFY(waitFor([&] { return screen() == nullptr; }));
    }

    void cardOpensTheScreenForAnEditorOnly_data()
    {
        QTest::addColumn<MemberRole>("role");
        QTest::addColumn<bool>("opens");
        QTest::newRow("owner") << MemberRole::owner << true;
        QTest::newRow("view-only member") << MemberRole::view << false;
    }
    void cardOpensTheScreenForAnEditorOnly()
    {
        QFETCH(MemberRole, role);
        QFETCH(bool, opens);
        editFamily(*f->store, [role](FamilyState &s) { s.role = role; });
        QVERIFY(waitFor([&] { return labelText(home, QStringLiteral("rule.screenshots.subtitle")) == currentCatalogue().screenshotsEveryMinutesInformed(5); }));
        QVERIFY(tapCard());
        if (opens) {
            QVERIFY(waitFor([&] { return screen() != nullptr; }));
            return;
        }
        QVERIFY(waitFor([&] { return f->snackText() == featureDeniedText(); }));
        QVERIFY(!screen());
    }

    void anIntervalNotOfferedIsKept()
    {
        setCapture({true, 120, 7});
        f->root->resize(700, 1000); // a full page on a narrow window
        QVERIFY(openSettings());
        f->shoot(QStringLiteral("screenshot-settings-narrow"));
        for (const int seconds : ScreenshotSettingsEdit::intervals())
            QVERIFY(!shownAs<QRadioButton>(QStringLiteral("screenshotSettings.interval.%1").arg(seconds))->isChecked());
        save();
        QVERIFY(waitFor([&] { return screen() == nullptr; })); // closed on success
        QCOMPARE(savedShots(), (QJsonObject{{"enabled", true}, {"intervalSec", 120}, {"retentionDays", 7}}));
    }

    void choicesAndSliderAreSaved()
    {
        QVERIFY(openSettings());
        shownAs<QRadioButton>(QStringLiteral("screenshotSettings.interval.600"))->click();
        QVERIFY(shownAs<QRadioButton>(QStringLiteral("screenshotSettings.interval.600"))->isChecked());
        QVERIFY(!shownAs<QRadioButton>(QStringLiteral("screenshotSettings.interval.300"))->isChecked());
        shownAs<QSlider>(QStringLiteral("screenshotSettings.retention"))->setValue(3);
        const QString three = currentCatalogue().commonDayCount(3);
        QCOMPARE(labelText(screen(), QStringLiteral("screenshotSettings.retention.value")), three);
        QCOMPARE(labelText(screen(), QStringLiteral("screenshotSettings.retention.line")), three);
        shownAs<QAbstractButton>(QStringLiteral("screenshotSettings.enabled"))->click();
        f->shoot(QStringLiteral("screenshot-settings"));
        save();
        QVERIFY(waitFor([&] { return screen() == nullptr; }));
        QCOMPARE(savedShots(), (QJsonObject{{"enabled", false}, {"intervalSec", 600}, {"retentionDays", 3}}));
        // The card shows the saved state.
        QVERIFY(waitFor([&] { return labelText(home, QStringLiteral("rule.screenshots.subtitle")) == currentCatalogue().commonOff(); }));
    }

    // The slider's value becomes the nearest whole day, halves up; the
    // same day again is no change.
    void retentionRoundsToTheNearestDay_data()
    {
        QTest::addColumn<double>("slider");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("changed");
        QTest::newRow("a half rounds up") << 2.5 << 3 << true;
        QTest::newRow("just under a half rounds down") << 4.49 << 4 << true;
        QTest::newRow("the day kept") << 6.8 << 7 << false;
    }
    void retentionRoundsToTheNearestDay()
    {
        QFETCH(double, slider);
        QFETCH(int, days);
        QFETCH(bool, changed);
        ScreenshotSettingsEdit edit({true, 300, 7});
        QCOMPARE(edit.setScreenshotRetention(slider), changed);
        QCOMPARE(edit.working(), (ScreenshotSettings{true, 300, days}));
    }

    void aRefusedSaveKeepsTheScreenOpen()
    {
        QVERIFY(openSettings());
        devices->setRefusal(409, QStringLiteral("The device refused the command."));
        devices->setMode(ChildDevicePlayer::Mode::refuse);
        shownAs<QSlider>(QStringLiteral("screenshotSettings.retention"))->setValue(2);
        save();
        QVERIFY(waitFor([&] { return !f->snackText().isEmpty(); }));
        QTest::qWait(100);
        QVERIFY(screen() && screen()->isVisible());
        QCOMPARE(screen()->working().retentionDays, 2);
    }

    // Scrolling the page over the retention slider moves the page, not the
    // slider; once the slider has the focus, the wheel moves it.
    void wheelScrollsThePagePastTheSlider()
    {
        f->root->resize(1200, 420);
        QVERIFY(openSettings());
        auto *slider = shownAs<QSlider>(QStringLiteral("screenshotSettings.retention"));
        QVERIFY(slider);
        QCOMPARE(slider->value(), 7);
        QScrollArea *page = nullptr;
        for (QWidget *w = slider->parentWidget(); w && !page; w = w->parentWidget())
            page = qobject_cast<QScrollArea *>(w);
        QVERIFY(page);
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        QVERIFY(!slider->hasFocus());
        const auto wheel = [slider] {
            const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
            QWheelEvent down(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &down);
        };
        const int scrolled = page->verticalScrollBar()->value();
        for (int i = 0; i < 6; ++i)
            wheel();
        QCOMPARE(slider->value(), 7);
        QVERIFY(page->verticalScrollBar()->value() > scrolled);

        slider->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(slider->hasFocus());
        wheel();
        QCOMPARE(slider->value(), 6);
    }

    void savesIntoTheNewestPolicy()
    {
        QVERIFY(openSettings());
        // Another parent sets a daily limit while the screen is open.
        QJsonObject policy = f->service->state().device(kPc).value(QLatin1String("policy")).toObject();
        policy.insert(QStringLiteral("dailyLimitMin"), 95);
        devices->pushPolicyChange(kPc, policy);
        QVERIFY(waitFor([&] { return f->store->state().device(kPc)->policy.dailyLimitMin == 95; }));
        shownAs<QRadioButton>(QStringLiteral("screenshotSettings.interval.60"))->click();
        save();
        QVERIFY(waitFor([&] { return screen() == nullptr; }));
        const QJsonObject sent = devices->policies(kPc).last();
        QCOMPARE(sent.value(QLatin1String("dailyLimitMin")).toInt(), 95);
        QCOMPARE(sent.value(QLatin1String("screenshots")).toObject().value(QLatin1String("intervalSec")).toInt(), 60);
    }

    void deleteAllAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sent");
        QTest::newRow("confirmed") << true << 0 << 1;
        QTest::newRow("declined") << false << 0 << 0;
        QTest::newRow("refused by the service") << true << 500 << 1;
    }
    void deleteAllAsksFirst()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(int, sent);
        shots->setDeleteStatus(status);
        QVERIFY(openSettings());
        QVERIFY(deleteAll(confirm));
        if (sent > 0)
            QTRY_COMPARE(deletes(), sent);
        QTest::qWait(200); // and nothing more is sent
        QCOMPARE(deletes(), sent);
        if (status == 0 && sent == 1) {
            QVERIFY(waitFor([&] { return f->snackText() == currentCatalogue().commonDeleted(); }));
        } else if (sent == 1) {
            // The failure's own text, in the catalogue's words.
            QVERIFY(waitFor([&] { return !f->snackText().isEmpty(); }));
            QVERIFY(f->snackText() != currentCatalogue().commonDeleted());
            QVERIFY(!f->snackText().contains(QLatin1String("refused")));
        }
        QVERIFY(screen() && screen()->isVisible()); // it stays open
    }

    void afterDeletingTheShownTabShowsTheDayEmpty()
    {
        shots->addShots(kPc, 1, QDateTime(QDate::currentDate(), QTime(0, 1)), 3, 60);
        home->selectTab(int(HomeTab::screenshots));
        QPointer<ScreenshotsTab> tab;
        QVERIFY(waitFor([&] { return (tab = home->findChild<ScreenshotsTab *>()) != nullptr; }));
        QVERIFY(waitFor([&] { return tab->findChild<ScreenshotHourList *>() != nullptr; }));
        // Opened over the shown tab the way the device screens open it.
        const RuleEditorFactory make = ruleEditorFactory(QStringLiteral("screenshotSettings"));
        QVERIFY(make);
        openAdaptiveScreen(make(*f->session, *f->store->state().device(kPc)), home);
        QVERIFY(waitFor([&] { return screen() && screen()->isVisible(); }));
        QVERIFY(deleteAll(true));
        QVERIFY(waitFor([&] { return f->snackText() == currentCatalogue().commonDeleted(); }));
        const QDate today = QDate::currentDate();
        QVERIFY(waitFor([&] {
            return tab && labelText(tab, QStringLiteral("screenshots.message")) ==
                              currentCatalogue().screenshotsNoneForDay(today.day(), today.month());
        }));
    }
};

QTEST_MAIN(TestReportsScreenshotsSettings)
#include "tst_reports_screenshots_settings.moc"
