/*
 * Drives the add-device screen in a real window against a service double, and checks the age
 * presets and the countdown text by direct calls. A screen test calls open(), acts on widgets
 * found by object name, lets player answer or refuse requests and link devices, then compares the
 * issued requests, the store and the shown text. Results arrive through the event loop, so the
 * QTRY macros wait for them, and plain checks follow once a wait has settled the state. The
 * fixture and player live for the whole run, while the clock, the player's records and the stored
 * pairing codes are reset before each test.
 */
#include "app/l10n/current_catalogue.h"
#include "app/devices/add_device_screen.h"
#include "app/devices/age_preset.h"
#include "app/devices/pairing_request.h"
#include "app/kit/formatting.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/tabular_figures.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/pairing_player.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace std::chrono_literals;

// Qt Test runs the private slots in the order they are declared. A slot with a _data partner runs
// once per row, with init() and cleanup() around each row.
class TestPairing : public QObject
{
    Q_OBJECT

private:
    // Must outlive player, which is built on this fixture's service.
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<PairingPlayer> player;
    // The time the screen sees; while it is empty, clock() gives the real time.
    std::optional<QDateTime> fixedNow;
    // Turns null by itself when the screen is deleted, so a closed screen shows up either as null
    // or as isFinished(). The waits for closing accept both.
    QPointer<AddDeviceScreen> screen;

    // The returned function reads fixedNow at each call, not once when it is made. Setting
    // fixedNow therefore moves the time for a screen that is already open.
    DeviceClock clock()
    {
        return [this] { return fixedNow.value_or(QDateTime::currentDateTime()); };
    }

    // With a child name the screen opens for that child; without one it gets no child to start
    // from. Only the latest screen is remembered, so a test that opens twice waits for the first
    // one to finish before it calls this again.
    AddDeviceScreen *open(std::optional<QString> child = {})
    {
        screen = new AddDeviceScreen(*f->session, child, clock());
        openAdaptiveScreen(screen, f->root.get());
        return screen;
    }

    // Gives an empty string while the label doesn't exist, so a QTRY_COMPARE on it can also wait
    // for the label to appear.
    QString text(const QString &name) const
    {
        auto *label = f->find<QLabel>(name);
        return label ? label->text() : QString();
    }

    // The button must exist and be enabled at the time of the call, so callers wait for it first.
    // A failed check prints the object name and returns from this helper only; the failure is
    // recorded, but the calling test carries on.
    void click(const QString &name)
    {
        auto *button = f->find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->click(); // rows may sit below the scroll area's fold
    }

private Q_SLOTS:
    // One double, store and window for the whole run (the client's pinned
    // trust is read once per process).
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        // A failure here makes Qt Test skip the test functions instead of running them on a broken
        // fixture.
        QVERIFY(f->isValid());
        player = std::make_unique<PairingPlayer>(*f->service);
    }
    void cleanupTestCase()
    {
        player.reset();
        f.reset();
    }
    void init()
    {
        fixedNow.reset();
        player->clear();
        // A code left over for a child would be taken up by the next open() for that child, which
        // would then show the code instead of the form.
        f->store->clearPairingCodes();
    }
    void cleanup()
    {
        if (screen)
            screen->close();
        // Runs the event loop briefly so that posted work, deferred deletion included, is done
        // before the next test opens a screen.
        QTest::qWait(10);
    }

    // The rows sit on both sides of each band edge: 6 and 7, 10 and 11, 13 and 14. A weekend value
    // of 0 stands for no weekend limit. Each schedule is written as id, start and end, and the
    // order in the list counts.
    void presetBands_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("weekend");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("schedules");
        const QStringList bedOnly{"bed 20:00-07:00"};
        const QStringList young{"bed 21:00-06:30", "bed_weekend 22:00-07:30", "homework 19:00-20:30"};
        const QStringList middle{"bed 22:00-06:30", "homework 19:30-21:00"};
        const QStringList teen{"bed 23:00-06:00"};
        QTest::newRow("youngest age") << 3 << 60 << 90 << "strict" << bedOnly;
        QTest::newRow("six is the first band") << 6 << 60 << 90 << "strict" << bedOnly;
        QTest::newRow("seven starts the second") << 7 << 90 << 150 << "strict" << young;
        QTest::newRow("default age nine") << 9 << 90 << 150 << "strict" << young;
        QTest::newRow("ten ends the second") << 10 << 90 << 150 << "strict" << young;
        QTest::newRow("eleven starts the third") << 11 << 120 << 180 << "moderate" << middle;
        QTest::newRow("thirteen ends the third") << 13 << 120 << 180 << "moderate" << middle;
        QTest::newRow("fourteen: no weekend limit") << 14 << 180 << 0 << "light" << teen;
        QTest::newRow("oldest age") << 17 << 180 << 0 << "light" << teen;
    }
    void presetBands()
    {
        QFETCH(int, age);
        QFETCH(int, daily);
        QFETCH(int, weekend);
        QFETCH(QString, level);
        QFETCH(QStringList, schedules);
        const DevicePolicy p = presetPolicyForAge(age);
        QCOMPARE(p.dailyLimitMin, daily);
        // Days 6 and 7 are Saturday and Sunday in Qt's numbering; both must carry the same limit.
        QCOMPARE(p.weeklyLimitsMin.value(6), weekend);
        QCOMPARE(p.weeklyLimitsMin.value(7), weekend);
        // Not a data column: 13 still has the app rules on, 14 has them off.
        QCOMPARE(p.apps.enabled, age <= 13);
        const QJsonObject wire = p.toJson();
        // The level is read from the JSON, so this checks what is sent and not just the struct.
        QCOMPARE(wire.value("web").toObject().value("level").toString(), level);
        QStringList got;
        for (const ScheduleRule &s : p.schedules) {
            QVERIFY(s.enabled);
            // Holds in both directions: "bed 21:00-06:30" ends earlier on the clock than it
            // starts, while "homework 19:00-20:30" must not.
            QCOMPARE(s.id.startsWith("bed"), s.end < s.start); // bedtimes run into the next morning
            got << s.id + ' ' + s.start.toString() + '-' + s.end.toString();
        }
        QCOMPARE(got, schedules);
        QCOMPARE(p.schedules.first().label, QStringLiteral("Bedtime"));
        QVERIFY(p.locationEnabled);
        QVERIFY(!p.screenshots.enabled);
    }

    // What the preset card shows for the chosen age.
    void presetCard_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("limits");
        QTest::addColumn<bool>("teenNote");
        QTest::newRow("thirteen") << 13 << "• Weekdays: 2 h, weekends: 3 h" << false;
        // At 14 the weekday limit is 180 minutes, shown as 3 h, and the weekend limit is 0, so
        // that part is left out. At 13 the limits of 120 and 180 minutes give 2 h and 3 h.
        QTest::newRow("fourteen: no weekend part, the teen note") << 14 << "• Weekdays: 3 h" << true;
    }
    void presetCard()
    {
        QFETCH(int, age);
        QFETCH(QString, limits);
        QFETCH(bool, teenNote);
        open();
        QTRY_VERIFY(f->find<QAbstractButton>("newChildRow"));
        click("newChildRow");
        QTRY_VERIFY(f->find<QSlider>("ageSlider"));
        f->find<QSlider>("ageSlider")->setValue(age);
        QTRY_COMPARE(text("presetLimits"), limits);
        // Looked up only after the limits line has caught up with the slider, so the card already
        // belongs to the chosen age.
        QCOMPARE(bool(f->find<QLabel>("presetTeenNote")), teenNote);
    }

    // The schedule labels sent are those of the language in force then.
    void presetLabelsFollowTheLanguage()
    {
        chooseLanguage(QStringLiteral("vi"));
        const QString vi = presetPolicyForAge(9).schedules.first().label;
        // English is restored before the first comparison: a failed QCOMPARE leaves the function
        // at once, and later tests compare English texts.
        chooseLanguage(QStringLiteral("en"));
        QCOMPARE(vi, QStringLiteral("Giờ đi ngủ"));
        QCOMPARE(presetPolicyForAge(9).schedules.first().label, QStringLiteral("Bedtime"));
    }

    void countdown_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two minutes") << qint64(120000) << "02:00";
        // Part seconds are dropped, not rounded: 119999 ms is 119 whole seconds, hence 01:59.
        QTest::newRow("just under two minutes") << qint64(119999) << "01:59";
        QTest::newRow("zero") << qint64(0) << "00:00";
        // A negative remainder is shown as zero, without a minus sign.
        QTest::newRow("past expiry") << qint64(-5000) << "00:00";
        // The casts matter in these rows, because a value streamed into a row must have the type
        // of its column.
        QTest::newRow("minutes not capped at 59") << qint64(75 * 60000) << "75:00";
    }
    void countdown()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, shown);
        QCOMPARE(formatCountdown(std::chrono::milliseconds(ms)), shown);
    }

    // A new child of 12: the wire policy is the preset of that age; the code
    // counts down with the clock and the screen closes when the new device
    // of that child (other case and blanks) links.
    void newChildEndToEnd()
    {
        open();
        QTRY_VERIFY(f->find<QAbstractButton>("newChildRow"));
        // An and Minh? the family has Lan and Minh: Lan first, chosen.
        QVERIFY(f->find<QAbstractButton>("childRow:Lan")->property("checked").toBool());
        click("newChildRow");
        QTRY_VERIFY(f->find<QLineEdit>("childNameField"));
        // Below the family's children the field asks for another one.
        QCOMPARE(f->find<QLineEdit>("childNameField")->placeholderText(), QStringLiteral("Or type another child's name"));
        // Typed with blanks around it; the request and the store key checked below both use plain
        // "An".
        QTest::keyClicks(f->find<QLineEdit>("childNameField"), "  An ");
        f->find<QSlider>("ageSlider")->setValue(12);
        QCOMPARE(text("ageLine"), QStringLiteral("Child's age: 12"));
        // Age 12 falls in the band from 11 to 13, whose second schedule is homework from 19:30 to
        // 21:00.
        QTRY_COMPARE(text("presetSchedule2"), QStringLiteral("• Homework time: 19:30 - 21:00"));
        click("createCodeButton");
        QTRY_VERIFY(screen->pendingCode().has_value());
        QCOMPARE(player->issued().size(), 1);
        QCOMPARE(player->issued().first().childName, QStringLiteral("An"));
        QCOMPARE(player->issued().first().policy, presetPolicyForAge(12).toJson());
        QCOMPARE(f->store->state().pairingCodes.value("An").code, QStringLiteral("10000001"));

        // Kept so that each later time is set relative to the expiry, whatever moment the code was
        // issued at.
        const QDateTime expires = screen->pendingCode()->expiresAt;
        fixedNow = expires.addSecs(-120);
        QTRY_COMPARE(f->find<QPushButton>("pairingCode")->text(), QStringLiteral("1000 0001"));
        QTRY_VERIFY(text("pairingCountdown").startsWith("02:00 left"));
        // Exactly 120 seconds left is not yet a warning; 119 seconds, checked next, is.
        QVERIFY(!f->find<QLabel>("pairingCountdown")->property("warning").toBool());
        fixedNow = expires.addSecs(-119);
        QTRY_VERIFY(text("pairingCountdown").startsWith("01:59 left"));
        QVERIFY(f->find<QLabel>("pairingCountdown")->property("warning").toBool());
        // Tabular figures: every digit of the code and of the countdown
        // advances as far as every other, so the countdown keeps its width
        // from one second to the next.
        const auto digitAdvances = [](QWidget *w, const QString &shown) {
            // There is one more cursor position than there are characters, so x.at(i + 1) is valid
            // for the last one too. The absolute difference makes the advance independent of the
            // direction in which the positions run.
            const QList<qreal> x = tabularFigures::Line(shown, w->font()).cursorPositions();
            QList<qreal> advances;
            for (int i = 0; i < shown.size(); ++i) {
                if (shown.at(i).isDigit())
                    advances << std::abs(x.at(i + 1) - x.at(i));
            }
            return advances;
        };
        for (QWidget *w : {static_cast<QWidget *>(f->find<QPushButton>("pairingCode")), static_cast<QWidget *>(f->find<QLabel>("pairingCountdown"))}) {
            for (const QString &shown : {QStringLiteral("0123456789"), QStringLiteral("1111 0000"), QStringLiteral("11:47 left")}) {
                const QList<qreal> advances = digitAdvances(w, shown);
                for (const qreal a : advances)
                    QVERIFY2(std::abs(a - advances.first()) < 0.01, qPrintable(w->objectName() + QStringLiteral(": ") + shown));
            }
        }
        // Measured at 01:59 and compared at 01:11, which is 71 seconds left. With proportional
        // digits the row of ones would usually come out narrower.
        const int wide = f->find<QLabel>("pairingCountdown")->sizeHint().width();
        fixedNow = expires.addSecs(-71);
        QTRY_VERIFY(text("pairingCountdown").startsWith("01:11 left"));
        QCOMPARE(f->find<QLabel>("pairingCountdown")->sizeHint().width(), wide);

        // Copy puts the code without the blank on the clipboard; sharing
        // (no share sheet here) copies the share message instead.
        click("pairingCopy");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10000001"));
        QTRY_COMPARE(f->snackText(), QStringLiteral("Code copied. Paste it into a chat or message to send it."));
        click("pairingShare");
        QVERIFY(QGuiApplication::clipboard()->text().contains("1000 0001"));
        QVERIFY(QGuiApplication::clipboard()->text().contains(formatClockTime(expires)));

        // A device that is not the awaited child's does not end the flow.
        player->linkNewDevice("dev-other", "Other laptop", "Lan");
        // Waiting for the device to reach the store gives the next check its meaning; before that
        // the screen would be open in any case. The count of 4 relies on three devices being there
        // beforehand, so an earlier test that leaves a device behind would upset it.
        QTRY_COMPARE(f->store->state().devices.size(), 4);
        QVERIFY(screen && !screen->isFinished());

        // The name differs from "An" in case and blanks, yet it has to complete the flow, select
        // the new device and remove the stored code.
        player->linkNewDevice("dev-an", "An's laptop", " an ");
        QTRY_VERIFY(!screen || screen->isFinished());
        QTRY_COMPARE(f->store->state().selectedDeviceId, std::optional<QString>("dev-an"));
        QVERIFY(!f->store->state().pairingCodes.contains("An"));
        QTRY_COMPARE(f->snackText(), QStringLiteral("Linked An's laptop for An"));
    }

    // An expired code of an existing child offers a new one, which sends
    // that child's current rules again; reopening shows a still valid code.
    void expiredCodeOffersNewOne()
    {
        open("Minh");
        QTRY_VERIFY(f->find<QAbstractButton>("createCodeButton"));
        QVERIFY(f->find<QAbstractButton>("childRow:Minh")->property("checked").toBool());
        click("createCodeButton");
        QTRY_VERIFY(screen->pendingCode().has_value());
        // Relies on the first device in the store being Minh's.
        const QJsonObject minhRules = f->store->state().devices.first().policy.toJson();
        QCOMPARE(player->issued().first().policy, minhRules);

        // The clock stands exactly on the expiry, so zero seconds left already counts as expired.
        fixedNow = screen->pendingCode()->expiresAt;
        QTRY_VERIFY_WITH_TIMEOUT(f->find<QLabel>("pairingExpired"), TLM_CONDITION_WAIT_MS);
        QVERIFY(!f->find<QPushButton>("pairingCode")->isEnabled());
        QVERIFY(!f->find<QWidget>("pairingCopy"));
        // Back to real time before asking again, so the new code is not judged at the moment the
        // first one ran out.
        fixedNow.reset();
        click("pairingNewCode");
        QTRY_COMPARE(player->issued().size(), 2);
        QCOMPARE(player->issued().last().policy, minhRules);
        QTRY_COMPARE(f->find<QPushButton>("pairingCode")->text(), QStringLiteral("1000 0002"));

        // Closed and opened again for Minh: the valid code is back at once.
        click("pairingDone");
        QTRY_VERIFY(!screen || screen->isFinished());
        open("Minh");
        // Checked without waiting: the stored code has to be taken up during opening itself.
        QVERIFY(screen->pendingCode().has_value());
        QCOMPARE(screen->pendingCode()->code, QStringLiteral("10000002"));
        // ...but not once it has expired.
        QTRY_VERIFY(f->find<QAbstractButton>("pairingDone"));
        click("pairingDone");
        QTRY_VERIFY(!screen || screen->isFinished());
        // Set before open(), since the code's validity is decided while opening. It assumes that a
        // code lasts no longer than an hour.
        fixedNow = QDateTime::currentDateTime().addSecs(3600);
        open("Minh");
        QVERIFY(!screen->pendingCode().has_value());
    }

    // Opening takes up the child's code only while it has not expired.
    void reopeningTakesUpAValidCode_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("restored");
        QTest::newRow("expired one second ago") << -1 << false;
        // A code that expires at this very moment is not restored; its expiry must lie after the
        // current time.
        QTest::newRow("expiring this moment") << 0 << false;
        QTest::newRow("one second left") << 1 << true;
    }
    void reopeningTakesUpAValidCode()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, restored);
        // Freezes the clock, so the row with one second left cannot expire while the test waits
        // for widgets.
        fixedNow = QDateTime::currentDateTime();
        // Goes straight into the store, so no request to the service is involved.
        f->store->setPairingCode("Minh", PairingCode{{"computer"}, "20000001", fixedNow->addSecs(secondsLeft)});
        open("Minh");
        QCOMPARE(screen->pendingCode().has_value(), restored);
        QTRY_VERIFY(f->find<QWidget>(restored ? "pairingCode" : "createCodeButton"));
        // The wait above has already seen the widget expected for this row, so a missing code here
        // is not just a screen still being built.
        QCOMPARE(bool(f->find<QWidget>("pairingCode")), restored);
    }

    // A device the child linked while the screen was closed does not
    // complete a taken-up code; the next one does.
    void restoredCodeAwaitsOnlyLaterDevices()
    {
        f->store->setPairingCode("Lan", PairingCode{{"computer"}, "20000002", QDateTime::currentDateTime().addSecs(300)});
        // Counts are taken relative to this value, as earlier tests may have added devices.
        const qsizetype before = f->store->state().devices.size();
        player->linkNewDevice("dev-lan-early", "Lan's tablet", "Lan");
        // The early device must be in the store before the screen opens, or it would count as
        // newly linked and complete the code.
        QTRY_COMPARE(f->store->state().devices.size(), before + 1);
        open("Lan");
        QVERIFY(screen->pendingCode().has_value());
        // Another child's device makes the screen look again: the early one
        // is among the known devices.
        player->linkNewDevice("dev-minh-late", "Minh's phone", "Minh");
        QTRY_COMPARE(f->store->state().devices.size(), before + 2);
        QVERIFY(screen && !screen->isFinished());

        player->linkNewDevice("dev-lan-late", "Lan's laptop", "Lan");
        QTRY_VERIFY(!screen || screen->isFinished());
        QTRY_COMPARE(f->store->state().selectedDeviceId, std::optional<QString>("dev-lan-late"));
        QVERIFY(!f->store->state().pairingCodes.contains("Lan"));
    }

    void vietnameseLinkedNotice()
    {
        // The language is chosen before opening, so the screen is built in Vietnamese from the
        // start.
        chooseLanguage(QStringLiteral("vi"));
        open("Lan");
        QTRY_VERIFY(f->find<QAbstractButton>("createCodeButton"));
        click("createCodeButton");
        QTRY_VERIFY(screen->pendingCode().has_value());
        player->linkNewDevice("dev-lan-2", QStringLiteral("Máy tính Lan"), "Lan");
        QTRY_COMPARE(f->snackText(), QStringLiteral("Đã liên kết Máy tính Lan cho Lan"));
        chooseLanguage(QStringLiteral("en"));
    }

    void failuresStayOnTheForm()
    {
        open();
        QTRY_VERIFY(f->find<QAbstractButton>("newChildRow"));
        click("newChildRow");
        QTRY_VERIFY(f->find<QLineEdit>("childNameField"));
        // A name of blanks only counts as empty: the form shows its error and no request goes out.
        QTest::keyClicks(f->find<QLineEdit>("childNameField"), "   ");
        click("createCodeButton");
        QTRY_COMPARE(text("addDeviceError"), QStringLiteral("Enter your child's name."));
        QCOMPARE(player->issued().size(), 0);

        // A server fault is told by the catalogue; a refusal in the service's words.
        player->refuse(503, QStringLiteral("Pairing is paused"));
        QTest::keyClicks(f->find<QLineEdit>("childNameField"), "Bao");
        click("createCodeButton");
        QTRY_COMPARE(text("addDeviceError"), currentCatalogue().commonServerUnavailable());
        // Both refusals carry the same words, so the status alone decides which message appears:
        // 503 gives the general text, 409 the service's own.
        player->refuse(409, QStringLiteral("Pairing is paused"));
        click("createCodeButton");
        QTRY_COMPARE(text("addDeviceError"), QStringLiteral("Pairing is paused"));
        QVERIFY(!screen->pendingCode());
        // The three blanks typed earlier are still there, which shows that a failed attempt leaves
        // the input as it was.
        QCOMPARE(f->find<QLineEdit>("childNameField")->text(), QStringLiteral("   Bao"));
        QVERIFY(f->find<QAbstractButton>("createCodeButton")->isEnabled());
    }

    void screenshots()
    {
        open();
        QTRY_VERIFY(f->find<QAbstractButton>("newChildRow"));
        click("newChildRow");
        QTRY_VERIFY(f->find<QLineEdit>("childNameField"));
        QTest::keyClicks(f->find<QLineEdit>("childNameField"), "An");
        f->shoot("add_device_new_child");
        click("createCodeButton");
        QTRY_VERIFY(f->find<QLabel>("pairingCountdown"));
        // Fixing the time at 95 seconds before expiry holds the countdown at 01:35, so the picture
        // does not depend on how long the test took.
        fixedNow = screen->pendingCode()->expiresAt.addSecs(-95);
        QTRY_VERIFY(text("pairingCountdown").startsWith("01:35"));
        f->shoot("pairing_code");
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestPairing)
#include "tst_pairing.moc"
