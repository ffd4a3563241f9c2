// The dashboard against the family-service double and its child devices.
#include "app/devices/device_action_runner.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/limit_minutes_editor.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_operations.h"
#include "app/shell/formatting.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/family/child_device_player.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

QString isoAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}
} // namespace

class TestDashboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void realtimeStatusChangesCard();
    void commandOutcomes_data();
    void commandOutcomes();
    void badRecordsRender_data();
    void badRecordsRender();
    void weeklyEditorSavesWhatItShows();
    void minutesEditorButtons_data();
    void minutesEditorButtons();

private:
    DeviceDashboard *openDashboard(const QString &deviceId);
    std::unique_ptr<RealtimeFixture> fx;
    std::unique_ptr<AppStateStore> store;
    std::unique_ptr<ChildDevicePlayer> player;
    std::unique_ptr<QWidget> window;
};

void TestDashboard::initTestCase()
{
    // One double for the run: the client's configuration is read once.
    fx = std::make_unique<RealtimeFixture>();
    QVERIFY(fx->isValid());
}

void TestDashboard::init()
{
    fx->service->routes().clear();
    fx->service->clearRequests();
    fx->service->state() = FamilyState::seeded();
    QJsonObject pc = fx->service->state().device(kPc);
    QJsonObject status = pc.value(QLatin1String("status")).toObject();
    status.insert(QStringLiteral("lastSeen"), isoAgo(30));
    status.insert(QStringLiteral("perms"), QJsonObject{{"mic", false}});
    status.insert(QStringLiteral("runningApps"),
                  QJsonArray{QJsonObject{{"id", "game.exe"}, {"name", "Game"}, {"process", "game.exe"}}});
    pc.insert(QStringLiteral("status"), status);
    fx->service->state().setDevice(pc);
    player = std::make_unique<ChildDevicePlayer>(*fx->service);
    player->play(kPc);
    store = fx->makeStore();
    QVERIFY(fx->connectStore(*store));
    window = std::make_unique<QWidget>();
    window->resize(1000, 1400);
}

void TestDashboard::cleanup()
{
    window.reset();
    if (store)
        store->dispose();
    store.reset();
    player.reset();
}

DeviceDashboard *TestDashboard::openDashboard(const QString &deviceId)
{
    const ChildDevice *device = nullptr;
    for (const ChildDevice &d : store->devices)
        if (d.id == deviceId)
            device = &d;
    if (!device)
        return nullptr;
    auto *dashboard = new DeviceDashboard(*store, *device, [] {}, window.get());
    dashboard->resize(window->size());
    window->show();
    dashboard->show();
    return dashboard;
}

void TestDashboard::realtimeStatusChangesCard()
{
    DeviceDashboard *dashboard = openDashboard(kPc);
    QVERIFY(dashboard);
    const S &s = currentCatalogue();
    QCOMPARE(labelText(dashboard, "statusCard.presence"), s.commonOn());
    QVERIFY(!dashboard->findChild<QLabel *>("statusCard.warnings"));
    QVERIFY(!dashboard->findChild<QWidget *>("protectionCard"));

    const QJsonObject status{{"lastSeen", isoAgo(600 * 6)}, {"locked", true}, {"lockReason", "schedule"},
                             {"warnings", QJsonArray{"childIsAdmin", "usageOff"}}};
    QVERIFY(fx->pushAndSettle(*store, QString::fromUtf8(QJsonDocument(QJsonObject{
        {"t", "status"}, {"deviceId", kPc}, {"status", status}}).toJson(QJsonDocument::Compact))));
    QCOMPARE(labelText(dashboard, "statusCard.presence"), s.deviceOffHoursAgo(1));
    QCOMPARE(labelText(dashboard, "statusCard.statusLine"), s.deviceDowntimeInProgress());
    QVERIFY(labelText(dashboard, "statusCard.warnings").contains(s.permissionUsageAccess()));
    QVERIFY(dashboard->findChild<QWidget *>("protectionCard"));
    QCOMPARE(labelText(dashboard, "protection0"), QStringLiteral("• ") + s.deviceIssueChildIsAdminDetail());

    const QJsonObject location{{"lat", 21.0}, {"lon", 105.8}, {"battery", 37}, {"at", isoAgo(10)}};
    QVERIFY(fx->pushAndSettle(*store, QString::fromUtf8(QJsonDocument(QJsonObject{
        {"t", "location"}, {"deviceId", kPc}, {"location", location}}).toJson(QJsonDocument::Compact))));
    QVERIFY(labelText(dashboard, "statusCard.battery").contains(QStringLiteral("37")));
}

enum class Command { lock, ask, close, block };
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(ChildDevicePlayer::Mode)

void TestDashboard::commandOutcomes_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<ChildDevicePlayer::Mode>("mode");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("phase");
    const auto ok = int(DeviceActionRunner::Phase::succeeded);
    const auto refused = int(DeviceActionRunner::Phase::refused);
    const auto timedOut = int(DeviceActionRunner::Phase::timedOut);
    const auto offline = int(DeviceActionRunner::Phase::offline);
    using M = ChildDevicePlayer::Mode;
    QTest::newRow("lock answered") << Command::lock << M::answer << false << ok;
    QTest::newRow("lock refused") << Command::lock << M::refuse << false << refused;
    QTest::newRow("lock silent times out") << Command::lock << M::silent << false << timedOut;
    QTest::newRow("lock with the service unreachable") << Command::lock << M::answer << true << offline;
    QTest::newRow("permission request answered") << Command::ask << M::answer << false << ok;
    QTest::newRow("permission request refused") << Command::ask << M::refuse << false << refused;
    QTest::newRow("permission request times out") << Command::ask << M::silent << false << timedOut;
    QTest::newRow("close app answered") << Command::close << M::answer << false << ok;
    QTest::newRow("close app offline") << Command::close << M::answer << true << offline;
    QTest::newRow("block app answered") << Command::block << M::answer << false << ok;
    QTest::newRow("block app refused") << Command::block << M::refuse << false << refused;
}

void TestDashboard::commandOutcomes()
{
    QFETCH(Command, command);
    QFETCH(ChildDevicePlayer::Mode, mode);
    QFETCH(bool, offline);
    QFETCH(int, phase);
    DeviceDashboard *dashboard = openDashboard(kPc);
    QVERIFY(dashboard);
    dashboard->actions().setTimeoutMs(400);
    player->setMode(mode);
    player->setSilentDelayMs(3000);
    player->setRefusal(409, QStringLiteral("Device busy"));
    if (offline)
        fx->service->refuseConnections();

    const QMap<Command, QString> buttons{{Command::lock, "statusCard.lock"}, {Command::ask, "perm.mic.ask"},
                                         {Command::close, "app.game.exe.close"}, {Command::block, "app.game.exe.block"}};
    const QMap<Command, QString> keys{{Command::lock, "lock:" + kPc}, {Command::ask, "ask:" + kPc + ":mic"},
                                      {Command::close, "close:" + kPc + ":game.exe"},
                                      {Command::block, "block:" + kPc + ":game.exe"}};
    auto *button = dashboard->findChild<QPushButton *>(buttons.value(command));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    if (command == Command::block) {
        // The confirmation dialog: its confirm button is the last push button.
        QPushButton *confirm = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::allWidgets()) {
                if (w->objectName() == QLatin1String("confirmButton") && w->isVisible())
                    confirm = qobject_cast<QPushButton *>(w);
            }
            return confirm != nullptr;
        }, 2000));
        QTest::mouseClick(confirm, Qt::LeftButton);
    }
    const QString key = keys.value(command);
    QVERIFY(QTest::qWaitFor([&] { return dashboard->actions().isRunning(key); }, 1000));
    // Progress while waiting; a second click sends nothing.
    auto *busy = dashboard->findChild<QPushButton *>(buttons.value(command));
    QVERIFY(busy && !busy->isEnabled());
    QVERIFY(dashboard->findChild<QWidget *>(buttons.value(command) + ".progress"));
    QVERIFY(!dashboard->actions().run(key, []() -> QCoro::Task<> { co_return; }, {}));

    QVERIFY(QTest::qWaitFor([&] { return !dashboard->actions().isRunning(key); }, 5000));
    const DeviceActionRunner::Outcome outcome = dashboard->actions().outcome(key);
    QCOMPARE(int(outcome.phase), phase);
    const S &s = currentCatalogue();
    if (phase == int(DeviceActionRunner::Phase::refused))
        QCOMPARE(outcome.text, QStringLiteral("Device busy"));
    if (phase == int(DeviceActionRunner::Phase::timedOut))
        QCOMPARE(outcome.text, s.commonServerUnavailable());
    if (phase == int(DeviceActionRunner::Phase::offline))
        QCOMPARE(outcome.text, s.commonNoInternetTryLater());
    if (phase == int(DeviceActionRunner::Phase::succeeded) && command == Command::ask)
        QCOMPARE(outcome.text, s.deviceIssueReminded(s.permissionMicrophone()));
    if (phase == int(DeviceActionRunner::Phase::succeeded) && command == Command::close)
        QCOMPARE(outcome.text, s.deviceCloseAppSent(QStringLiteral("Game")));

    // Exactly one request per click reached the device.
    if (!offline) {
        const int sent = command == Command::lock || command == Command::block ? player->policies(kPc).size()
                                                                                : player->commands(kPc).size();
        QCOMPARE(sent, 1);
    }
    if (command == Command::ask && !offline)
        QCOMPARE(player->commands(kPc).first(), (QJsonObject{{"type", "askPermission"}, {"target", "mic"}}));
    if (command == Command::close)
        QVERIFY(offline || player->commands(kPc).first() == (QJsonObject{{"type", "closeApp"}, {"target", "game.exe"}}));
    // An answered lock comes back as the device's status: the card shows it.
    if (command == Command::lock && phase == int(DeviceActionRunner::Phase::succeeded)) {
        QVERIFY(QTest::qWaitFor([&] {
            return labelText(dashboard, "statusCard.statusLine") == s.deviceLockedByParent() && store->devices.first().status.locked;
        }, 3000));
    }
    if (offline)
        fx->service->acceptConnections();
}

void TestDashboard::badRecordsRender_data()
{
    QTest::addColumn<QJsonObject>("device");
    QTest::newRow("no status, no policy") << QJsonObject{{"id", "bad-1"}};
    QTest::newRow("null members") << QJsonObject{{"id", "bad-2"}, {"name", QJsonValue::Null}, {"platform", QJsonValue::Null},
                                                 {"status", QJsonValue::Null}, {"policy", QJsonValue::Null}};
    QTest::newRow("wrong types in the status")
        << QJsonObject{{"id", "bad-3"}, {"platform", 7},
                       {"status", QJsonObject{{"lastSeen", 12}, {"locked", "yes"}, {"warnings", "adminOff"},
                                              {"perms", QJsonArray{1}}, {"remainingMin", "lots"}}}};
    QTest::newRow("unknown platform and codes")
        << QJsonObject{{"id", "bad-4"}, {"platform", "fridge"}, {"name", "Fridge"},
                       {"status", QJsonObject{{"warnings", QJsonArray{"future", 3}}, {"runningApps", QJsonArray{7, "x"}}}}};
}

void TestDashboard::badRecordsRender()
{
    QFETCH(QJsonObject, device);
    QJsonObject family = fx->service->state().family;
    QJsonArray devices = family.value(QLatin1String("devices")).toArray();
    devices.append(device);
    family.insert(QStringLiteral("devices"), devices);
    fx->service->state().family = family;
    QCoro::waitFor(loadFamily(*store));
    const QString id = device.value(QLatin1String("id")).toString();
    bool held = false;
    for (const ChildDevice &d : store->devices)
        held = held || d.id == id;
    if (!held) {
        // The family load skips what it cannot read; the rest still renders.
        QVERIFY(openDashboard(kPc));
        return;
    }
    DeviceDashboard *dashboard = openDashboard(id);
    QVERIFY(dashboard);
    QCOMPARE(labelText(dashboard, "statusCard.presence"), currentCatalogue().deviceNotConnected());
    QVERIFY(!labelText(dashboard, "statusCard.statusLine").isEmpty());
}

void TestDashboard::weeklyEditorSavesWhatItShows()
{
    const ChildDevice device = store->devices.first();
    auto *editor = new WeeklyLimitEditor(*store, device, window.get());
    editor->resize(600, 1200);
    window->show();
    editor->show();
    auto click = [&](const QString &name) {
        auto *b = editor->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    click("limitMinutes.plus");  // 120 -> 135
    click("limitMinutes.plus");  // 150
    click("limitMinutes.minus"); // 135
    QCOMPARE(editor->draft().defaultMinutes, 135);
    QCOMPARE(labelText(editor, "limitMinutes.value"), formatShortDuration(135));
    click("weeklyLimit.weekend");
    QPushButton *apply = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("daySet.apply") && w->isVisible())
                apply = qobject_cast<QPushButton *>(w);
        return apply != nullptr;
    }, 2000));
    QWidget *sheet = apply->parentWidget();
    while (sheet && sheet->objectName() != QLatin1String("daySetSheet"))
        sheet = sheet->parentWidget();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton *>("limitMinutes.preset240"), Qt::LeftButton);
    QTest::mouseClick(apply, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return editor->draft().overrides.size() == 2; }, 2000));
    QCOMPARE(labelText(editor, "weeklyLimit.day6.value"), formatShortDuration(240));
    click("weeklyLimit.save");
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 3000));
    const QJsonObject sent = player->policies(kPc).first();
    QCOMPARE(sent.value("dailyLimitMin").toInt(), 135);
    QCOMPARE(sent.value("weeklyLimitsMin").toObject(), (QJsonObject{{"6", 240}, {"7", 240}}));
    QCOMPARE(fx->service->state().device(kPc).value("policy").toObject(), sent);
}

void TestDashboard::minutesEditorButtons_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("minusEnabled");
    QTest::addColumn<bool>("plusEnabled");
    QTest::addColumn<int>("afterPlus");
    QTest::newRow("zero") << 0 << false << true << 15;
    QTest::newRow("whole day") << 1440 << true << false << 1440;
    QTest::newRow("above the range shows clamped") << 5000 << true << false << 1440;
    QTest::newRow("45 minutes selects no preset") << 45 << true << true << 60;
}

void TestDashboard::minutesEditorButtons()
{
    QFETCH(int, minutes);
    QFETCH(bool, minusEnabled);
    QFETCH(bool, plusEnabled);
    QFETCH(int, afterPlus);
    int reported = -1;
    LimitMinutesEditor editor(minutes, [&](int m) { reported = m; });
    QCOMPARE(editor.findChild<QPushButton *>("limitMinutes.minus")->isEnabled(), minusEnabled);
    QCOMPARE(editor.findChild<QPushButton *>("limitMinutes.plus")->isEnabled(), plusEnabled);
    int checked = 0;
    for (auto *b : editor.findChildren<QPushButton *>())
        checked += b->isChecked() ? 1 : 0;
    QCOMPARE(checked, minutes == 1440 || minutes == 5000 ? 1 : 0);
    if (plusEnabled) {
        QTest::mouseClick(editor.findChild<QPushButton *>("limitMinutes.plus"), Qt::LeftButton);
        QCOMPARE(reported, afterPlus);
    }
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
