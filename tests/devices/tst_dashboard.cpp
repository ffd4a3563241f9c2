// The dashboard against the family-service double and its child devices.
#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password.h"
#include "app/devices/child_device_password_screen.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_issue_cards.h"
#include "app/devices/device_rail.h"
#include "app/devices/install_block_card.h"
#include "app/devices/ios_limits_card.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/limit_minutes_editor.h"
#include "app/devices/power_notify_sheet.h"
#include "app/devices/ring_device.h"
#include "app/devices/text_entry_dialog.h"
#include "app/kit/time_ring.h"
#include "app/kit/top_entries_list.h"
#include "app/kit/usage_bar.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_sync.h"
#include "app/kit/formatting.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "tests/service/realtime_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/run_task.h"
#include "tests/support/family/child_device_player.h"

#include <QApplication>

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "tests/support/screenshot.h"

#include <QTest>

namespace {
// The seeded computer. Many tests take devices.first() and then look for traffic under this id, so
// it must stay the first device of the seeded family; powerSheetSavesItsOwnRecord checks that.
const QString kPc = QStringLiteral("dev-pc-minh");

// A missing label reads as empty text, so comparing with a real text fails cleanly instead of
// crashing. Callers look the label up again for each check rather than keep a pointer, because a
// card may be built anew when the store changes.
QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// Searches the widgets of the whole application, since a sheet or dialog need not be a child of
// the widget that opened it. The visibility test skips a closed one that still waits to be
// deleted. Returns null when none is shown, which lets callers poll with it.
QWidget *visibleWidget(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Rows for the optimistic switches: a save the service takes and one it refuses.
void refusedTable(const char *refusedRow)
{
    // The flag is passed on to showRefusing(). Both tests using this table expect the switch to
    // change at once, then to stay when the save is taken and to go back when it is refused.
    QTest::addColumn<bool>("refused");
    QTest::newRow("saved") << false;
    QTest::newRow(refusedRow) << true;
}

// A manifest that publishes one version for every child program.
class FixedManifest : public ChildAppManifest {
public:
    explicit FixedManifest(QString version) : m_version(std::move(version)) {}
    std::optional<QString> version(const QString &) const override { return m_version; }
    // Completes without suspending, so whoever awaits it goes straight on. The counter lets a test
    // prove that a refresh was asked for, and how often.
    QCoro::Task<> refresh() override
    {
        ++refreshes;
        co_return;
    }
    int refreshes = 0;

private:
    QString m_version;
};

// Times are made relative to now, in UTC with milliseconds, so that presence texts such as "an
// hour ago" come out the same on whatever day the test runs.
QString isoAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}
} // namespace

// Qt Test calls init() before and cleanup() after every test function and every data row, so each
// row starts with a freshly seeded family, a new session and an empty window. Only the service
// double in fx lives through the whole run, which is why init() has to wipe what earlier rows left
// in it.
class TestDashboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void realtimeStatusChangesCard();
    void timeRingShowsTheShareLeft_data();
    void timeRingShowsTheShareLeft();
    void commandOutcomes_data();
    void commandOutcomes();
    void badRecordsRender_data();
    void badRecordsRender();
    void weeklyEditorSavesWhatItShows();
    void minutesEditorButtons_data();
    void minutesEditorButtons();
    void passwordChecks_data();
    void passwordChecks();
    void passwordStoredAsSaltedHashOnly();
    void removalCodeShown();
    void powerNotifySwitches_data();
    void powerNotifySwitches();
    void powerSheetSavesItsOwnRecord();
    void topEntries_data();
    void topEntries();
    void textEntry_data();
    void textEntry();
    void protectionTitles();
    void iosProtection_data();
    void iosProtection();
    void issueRowTap();
    void installBlockCard_data();
    void installBlockCard();
    void railGroupsAndSelects_data();
    void railGroupsAndSelects();
    void runningAppsNameThePlatform_data();
    void runningAppsNameThePlatform();
    void editActionsFollowTheEditRight_data();
    void editActionsFollowTheEditRight();
    void childUpdateCardFollowsTheDevice();
    void extraTimeAndEndPause();
    void ringPhone_data();
    void ringPhone();
    void iosLimitsCard_data();
    void iosLimitsCard();
    void iosPeekAtMostEveryFiveMinutes();
    void homeOverviewHostsTheDashboard();
    void lockAllOfTheChild();

private:
    DeviceDashboard *openDashboard(const QString &deviceId);
    // Shows the widget in the window; the device refuses saves when asked.
    bool showRefusing(QWidget *widget, bool refused);
    // The device's new status, pushed on the realtime channel.
    bool pushStatus(const QString &deviceId, const QJsonObject &status);
    // First of the members, so it is destroyed last: the player and the session are both made from
    // it.
    std::unique_ptr<RealtimeFixture> fx;
    std::unique_ptr<SignedInSession> session;
    // Borrowed from the session, so it is valid only between init() and cleanup().
    FamilyStore *store = nullptr;
    std::unique_ptr<ChildDevicePlayer> player;
    // Parent of the dashboards, cards and screens that tests create with new; deleting it deletes
    // them.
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
    // The double is shared by the run. A route left from an earlier row would keep answering, and
    // old requests would spoil the tests that count or search them.
    fx->service->routes().clear();
    fx->service->clearRequests();
    fx->service->state() = ServiceFamilyState::seeded();
    // QJsonObject is a value: the status is copied out, changed, put back into the device, and the
    // device is put back into the state. Leaving out either step loses the edits. It is done
    // before the session is made, so the session starts from these records.
    QJsonObject pc = fx->service->state().device(kPc);
    QJsonObject status = pc.value(QLatin1String("status")).toObject();
    // Thirty seconds ago counts as online, which realtimeStatusChangesCard expects at its start.
    status.insert(QStringLiteral("lastSeen"), isoAgo(30));
    // The microphone is reported as not granted so that the dashboard offers the button
    // perm.mic.ask; the running app below provides the close and block buttons. commandOutcomes
    // clicks all three.
    status.insert(QStringLiteral("perms"), QJsonObject{{"mic", false}});
    status.insert(QStringLiteral("runningApps"),
                  QJsonArray{QJsonObject{{"id", "game.exe"}, {"name", "Game"}, {"process", "game.exe"}}});
    pc.insert(QStringLiteral("status"), status);
    fx->service->state().setDevice(pc);
    player = std::make_unique<ChildDevicePlayer>(*fx->service);
    // The player acts for the devices it is told to play. A test that needs a second device to
    // answer, as lockAllOfTheChild does with the TV, has to add it itself.
    player->play(kPc);
    session = fx->makeSession(1.0);
    store = &session->store();
    // Tests push frames over the realtime connection, so it must be up before the first of them
    // runs.
    QVERIFY(fx->connectSession(*session));
    window = std::make_unique<QWidget>();
    window->resize(1000, 1400);
}

void TestDashboard::cleanup()
{
    // Widgets go first because they were built on references to the session and its store. The
    // borrowed store pointer is cleared before the session that owns the store is gone.
    window.reset();
    store = nullptr;
    session.reset();
    player.reset();
}

DeviceDashboard *TestDashboard::openDashboard(const QString &deviceId)
{
    // Points into the store's own list, so it is used up in the constructor call below and not
    // kept. An id the store does not hold gives null, which lets a test tell a skipped record from
    // one that fails to render.
    const ChildDevice *device = nullptr;
    for (const ChildDevice &d : session->store().state().devices)
        if (d.id == deviceId)
            device = &d;
    if (!device)
        return nullptr;
    auto *dashboard = new DeviceDashboard(*session, *device, [] {}, window.get());
    dashboard->resize(window->size());
    window->show();
    dashboard->show();
    return dashboard;
}

// Sends the same kind of frame the service would. The status is sent just as given: a test that
// wants to keep the other members starts from the double's copy and inserts its change, as
// childUpdateCardFollowsTheDevice does. The result is false when the push did not settle, so
// callers wrap it in QVERIFY.
bool TestDashboard::pushStatus(const QString &deviceId, const QJsonObject &status)
{
    const QJsonObject frame{{"t", "status"}, {"deviceId", deviceId}, {"status", status}};
    return fx->pushAndSettle(*session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

bool TestDashboard::showRefusing(QWidget *widget, bool refused)
{
    // The refusal must be in place before the widget is clicked, so this runs while the test is
    // still setting up. Without it the player stays in the mode it started with and takes the
    // save.
    if (refused) {
        player->setMode(ChildDevicePlayer::Mode::refuse);
        player->setRefusal(403, QStringLiteral("Not allowed"));
    }
    widget->resize(600, 400);
    window->show();
    widget->show();
    return QTest::qWaitForWindowExposed(window.get());
}

void TestDashboard::realtimeStatusChangesCard()
{
    DeviceDashboard *dashboard = openDashboard(kPc);
    QVERIFY(dashboard);
    const S &s = currentCatalogue();
    // The starting point matters: online, with neither warnings nor a protection card, so what
    // appears later can only come from the pushed status.
    QCOMPARE(labelText(dashboard, "statusCard.presence"), s.devicePresenceOnline());
    QVERIFY(!dashboard->findChild<QLabel *>("statusCard.warnings"));
    QVERIFY(!dashboard->findChild<QWidget *>("protectionCard"));

    // 600 * 6 is 3600 seconds, so the presence text must say one hour. The lock reason "schedule"
    // must read as downtime and not as a lock by the parent.
    const QJsonObject status{{"lastSeen", isoAgo(600 * 6)}, {"locked", true}, {"lockReason", "schedule"},
                             {"warnings", QJsonArray{"childIsAdmin", "usageOff"}}};
    QVERIFY(pushStatus(kPc, status));
    QCOMPARE(labelText(dashboard, "statusCard.presence"), s.deviceOffHoursAgo(1));
    QCOMPARE(labelText(dashboard, "statusCard.statusLine"), s.deviceDowntimeInProgress());
    // usageOff is looked for in the status card's list of warnings, while childIsAdmin is looked
    // for as the first entry of the sheet that the protection card opens.
    QVERIFY(labelText(dashboard, "statusCard.warnings").contains(s.permissionUsageAccess()));
    QVERIFY(dashboard->findChild<QWidget *>("protectionCard"));
    QTest::mouseClick(dashboard->findChild<QWidget *>("protectionCard"), Qt::LeftButton);
    // The sheet opens after the click has been handled, so it is awaited by name among the shown
    // widgets.
    QVERIFY(QTest::qWaitFor([] { return visibleWidget("protectionSheet.detail0") != nullptr; }, 20000));
    QCOMPARE(static_cast<QLabel *>(visibleWidget("protectionSheet.detail0"))->text(), s.deviceIssueChildIsAdminDetail());
    static_cast<QPushButton *>(visibleWidget("sheet.close"))->click();

    // The battery level travels with the location, not with the status, so this needs a frame of
    // its own kind. The card must take it up without a new status.
    const QJsonObject location{{"lat", 21.0}, {"lon", 105.8}, {"battery", 37}, {"at", isoAgo(10)}};
    QVERIFY(fx->pushAndSettle(*session, QString::fromUtf8(QJsonDocument(QJsonObject{
        {"t", "location"}, {"deviceId", kPc}, {"location", location}}).toJson(QJsonDocument::Compact))));
    QVERIFY(labelText(dashboard, "statusCard.battery").contains(QStringLiteral("37")));
}

void TestDashboard::timeRingShowsTheShareLeft_data()
{
    // A QJsonValue column can hold Undefined, which stands for a status without the member; an int
    // column could not tell that from 0.
    QTest::addColumn<QJsonValue>("remaining");
    QTest::addColumn<double>("shown");
    QTest::addColumn<bool>("low");
    // Minh's PC may use 120 minutes a day.
    QTest::newRow("18 of 120: white") << QJsonValue(18) << 0.15 << false;
    // 17 / 120 is about 0.142 and turns amber, while 18 / 120 is exactly 0.15 and stays white: the
    // limit of 0.15 itself does not count as low.
    QTest::newRow("17 of 120: amber") << QJsonValue(17) << 17 / 120.0 << true;
    QTest::newRow("no time reported: a full white arc") << QJsonValue(QJsonValue::Undefined) << 1.0 << false;
}

void TestDashboard::timeRingShowsTheShareLeft()
{
    QFETCH(QJsonValue, remaining);
    QFETCH(double, shown);
    QFETCH(bool, low);
    DeviceDashboard *dashboard = openDashboard(kPc);
    QVERIFY(dashboard);
    QJsonObject status{{"lastSeen", isoAgo(40)}, {"locked", false}};
    // The member is left out altogether when no time is reported, and the ring must then show a
    // full arc rather than an empty one.
    if (!remaining.isUndefined())
        status.insert("remainingMin", remaining);
    QVERIFY(pushStatus(kPc, status));
    auto *ring = dashboard->findChild<TimeRing *>("statusCard.timeRing");
    QVERIFY(ring && ring->isVisible());
    QCOMPARE(ring->shownFraction(), shown);
    // The colour is checked apart from the fraction because a wrong comparison at the limit would
    // still draw the right length.
    QCOMPARE(ring->arcColour(), low ? QColor(0xE3A93C) : QColor(Qt::white));
}

// The dashboard actions under test. Each stands for a button, a runner key and a way to the
// device; commandOutcomes maps them.
enum class Command { lock, ask, close, block };
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(ChildDevicePlayer::Mode)

void TestDashboard::commandOutcomes_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<ChildDevicePlayer::Mode>("mode");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("phase");
    // The table carries phases as plain integers, so the enumerators are converted here and the
    // outcome is converted again before it is compared.
    const auto ok = int(DeviceActionRunner::Phase::succeeded);
    const auto refused = int(DeviceActionRunner::Phase::refused);
    const auto timedOut = int(DeviceActionRunner::Phase::timedOut);
    const auto offline = int(DeviceActionRunner::Phase::offline);
    using M = ChildDevicePlayer::Mode;
    QTest::newRow("lock answered") << Command::lock << M::answer << false << ok;
    QTest::newRow("lock refused") << Command::lock << M::refuse << false << refused;
    QTest::newRow("lock silent times out") << Command::lock << M::silent << false << timedOut;
    // The mode plays no part in the offline rows: the connection is refused before a request can
    // reach the player.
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
    // A short wait only where the device stays silent: an answer or a refusal
    // may take longer than that on a busy machine and must not read as a timeout.
    dashboard->actions().setTimeoutMs(mode == ChildDevicePlayer::Mode::silent ? 400 : 20000);
    // Mode, delay and refusal are set before the click, since the player may answer as soon as the
    // request arrives.
    player->setMode(mode);
    // A silent device holds back for 3000 ms, far beyond the 400 ms the runner waits in those
    // rows, so the timeout comes first.
    player->setSilentDelayMs(3000);
    // Deliberately not a text of the catalogue: if the service's own words reached the outcome,
    // the comparison for refused rows would fail.
    player->setRefusal(409, QStringLiteral("Device busy"));
    // Cut off only now, after the dashboard has been opened from loaded records, so just the
    // command meets the dead connection. It is opened again at the end because the double serves
    // the following rows too.
    if (offline)
        fx->service->refuseConnections();

    // The app's buttons carry the process name of the running app that init() put into the status.
    const QMap<Command, QString> buttons{{Command::lock, "statusCard.lock"}, {Command::ask, "perm.mic.ask"},
                                         {Command::close, "app.game.exe.close"}, {Command::block, "app.game.exe.block"}};
    // The runner keeps its state per key, made of the action, the device id and, where there is
    // one, the target, as in "block:dev-pc-minh:game.exe". The test must spell the keys just as
    // the dashboard does or it would watch an action that never runs.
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
        }, 20000));
        QTest::mouseClick(confirm, Qt::LeftButton);
    }
    const QString key = keys.value(command);
    // Blocking goes through a dialog first, so the start of the action is awaited rather than
    // assumed right after the click.
    QVERIFY(QTest::qWaitFor([&] { return dashboard->actions().isRunning(key); }, 20000));
    // Progress while waiting; a second click sends nothing.
    auto *busy = dashboard->findChild<QPushButton *>(buttons.value(command));
    // Looked up again, since the dashboard may have replaced the button when the action started.
    QVERIFY(busy && !busy->isEnabled());
    QVERIFY(dashboard->findChild<QWidget *>(buttons.value(command) + ".progress"));
    // A key that is already running takes no second action. The task offered here is empty, so
    // even if it were taken it could not add to the request count below.
    QVERIFY(!dashboard->actions().run(key, []() -> QCoro::Task<> { co_return; }, {}));

    QVERIFY(QTest::qWaitFor([&] { return !dashboard->actions().isRunning(key); }, 20000));
    const DeviceActionRunner::Outcome outcome = dashboard->actions().outcome(key);
    // The runner keeps the outcome under its key after the action has ended, so it can still be
    // read here.
    QCOMPARE(int(outcome.phase), phase);
    const S &s = currentCatalogue();
    // A refusal is told by the catalogue, not in the service's words.
    if (phase == int(DeviceActionRunner::Phase::refused))
        QCOMPARE(outcome.text, s.commonErrorCode(409));
    if (phase == int(DeviceActionRunner::Phase::timedOut))
        QCOMPARE(outcome.text, s.commonServerUnavailable());
    if (phase == int(DeviceActionRunner::Phase::offline))
        QCOMPARE(outcome.text, s.commonNoInternetTryLater());
    // The text names the permission that was asked for and, in the next case, the app that was
    // closed, so a mixed-up target shows here as well.
    if (phase == int(DeviceActionRunner::Phase::succeeded) && command == Command::ask)
        QCOMPARE(outcome.text, s.deviceIssueReminded(s.permissionMicrophone()));
    if (phase == int(DeviceActionRunner::Phase::succeeded) && command == Command::close)
        QCOMPARE(outcome.text, s.deviceCloseAppSent(QStringLiteral("Game")));

    // Exactly one request per click reached the device.
    if (!offline) {
        // Locking and blocking reach the device as a changed policy, asking and closing as a
        // command, so the single request has to be looked for in the matching list.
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
        // The request succeeds before the device's new status has come back over the realtime
        // channel, so both the card and the store are awaited.
        QVERIFY(QTest::qWaitFor([&] {
            return labelText(dashboard, "statusCard.statusLine") == s.deviceLockedByParent() && session->store().state().devices.first().status.locked;
        }, 20000));
    }
    if (offline)
        fx->service->acceptConnections();
}

void TestDashboard::badRecordsRender_data()
{
    QTest::addColumn<QJsonObject>("device");
    // Each row appends one odd record to an otherwise good family: members missing, members null,
    // members of the wrong type, and values outside the known sets. Each has an id of its own to
    // be searched for afterwards.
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
    // Changed on copies and written back level by level, as in init(); appending to the copied
    // array alone would not alter the family.
    QJsonObject family = fx->service->state().family;
    QJsonArray devices = family.value(QLatin1String("devices")).toArray();
    devices.append(device);
    family.insert(QStringLiteral("devices"), devices);
    fx->service->state().family = family;
    // The session already holds the seeded family, so the changed one has to be loaded explicitly.
    // waitFor runs the event loop until the load has finished.
    QCoro::waitFor(session->family().loadFamily());
    const QString id = device.value(QLatin1String("id")).toString();
    // Both results are accepted: the load may drop the record or keep it. What counts is that a
    // dashboard opens either way, for the seeded computer in the first case and for the odd device
    // in the second.
    bool held = false;
    for (const ChildDevice &d : session->store().state().devices)
        held = held || d.id == id;
    if (!held) {
        // The family load skips what it cannot read; the rest still renders.
        QVERIFY(openDashboard(kPc));
        return;
    }
    DeviceDashboard *dashboard = openDashboard(id);
    QVERIFY(dashboard);
    // None of the rows has a usable last-seen time (the value 12 is a number where a text
    // belongs), so a kept device must read as not connected.
    QCOMPARE(labelText(dashboard, "statusCard.presence"), currentCatalogue().deviceNotConnected());
    QVERIFY(!labelText(dashboard, "statusCard.statusLine").isEmpty());
}

void TestDashboard::weeklyEditorSavesWhatItShows()
{
    // A copy of the loaded record. Its daily limit of 120 minutes is where the click counts below
    // start.
    const ChildDevice device = session->store().state().devices.first();
    auto *editor = new WeeklyLimitEditor(*session, device, window.get());
    editor->resize(600, 1200);
    window->show();
    editor->show();
    auto click = [&](const QString &name) {
        auto *b = editor->findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets the editor finish whatever the click set off before the next button is looked up by
        // name.
        QCoreApplication::processEvents();
    };
    click("limitMinutes.plus");  // 120 -> 135
    click("limitMinutes.plus");  // 150
    click("limitMinutes.minus"); // 135
    // Two steps up and one down, 15 minutes each: 120 + 15 + 15 - 15 = 135. Nothing has been sent
    // so far; the draft lives in the editor until it is saved.
    QCOMPARE(editor->draft().defaultMinutes, 135);
    QCOMPARE(labelText(editor, "limitMinutes.value"), formatShortDuration(135));
    click("weeklyLimit.weekend");
    QPushButton *apply = nullptr;
    // The sheet for a set of days is opened by the click and is not assumed to be a child of the
    // editor, so its button is searched for among the shown widgets.
    QVERIFY(QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("daySet.apply") && w->isVisible())
                apply = qobject_cast<QPushButton *>(w);
        return apply != nullptr;
    }, 20000));
    QWidget *sheet = apply->parentWidget();
    // Climbs from the button to its sheet. The sheet has a minutes editor with the same object
    // names as the main one, so a search that began higher up could hit the preset button of the
    // default limit.
    while (sheet && sheet->objectName() != QLatin1String("daySetSheet"))
        sheet = sheet->parentWidget();
    QVERIFY(sheet);
    QTest::mouseClick(sheet->findChild<QPushButton *>("limitMinutes.preset240"), Qt::LeftButton);
    QTest::mouseClick(apply, Qt::LeftButton);
    // The weekend is two days, so applying 240 minutes once must leave two overrides in the draft.
    QVERIFY(QTest::qWaitFor([&] { return editor->draft().overrides.size() == 2; }, 20000));
    QCOMPARE(labelText(editor, "weeklyLimit.day6.value"), formatShortDuration(240));
    click("weeklyLimit.save");
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject sent = player->policies(kPc).first();
    QCOMPARE(sent.value("dailyLimitMin").toInt(), 135);
    // Days are keyed by number, and the weekend gives "6" and "7". Days without an override are
    // not listed and fall under dailyLimitMin.
    QCOMPARE(sent.value("weeklyLimitsMin").toObject(), (QJsonObject{{"6", 240}, {"7", 240}}));
    // Compares whole objects: the service must hold exactly the policy that the device received.
    QCOMPARE(fx->service->state().device(kPc).value("policy").toObject(), sent);
}

void TestDashboard::minutesEditorButtons_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("minusEnabled");
    QTest::addColumn<bool>("plusEnabled");
    QTest::addColumn<int>("afterPlus");
    // The editor works from 0 to 1440 minutes in steps of 15. At either end the button leading out
    // of the range is disabled.
    QTest::newRow("zero") << 0 << false << true << 15;
    QTest::newRow("whole day") << 1440 << true << false << 1440;
    QTest::newRow("above the range shows clamped") << 5000 << true << false << 1440;
    // 45 + 15 = 60. Since 45 is not among the presets, none of them may appear selected.
    QTest::newRow("45 minutes selects no preset") << 45 << true << true << 60;
}

void TestDashboard::minutesEditorButtons()
{
    QFETCH(int, minutes);
    QFETCH(bool, minusEnabled);
    QFETCH(bool, plusEnabled);
    QFETCH(int, afterPlus);
    // -1 lies outside the range, so it cannot be mistaken for a reported value.
    int reported = -1;
    LimitMinutesEditor editor(minutes, [&](int m) { reported = m; });
    QCOMPARE(editor.findChild<QPushButton *>("limitMinutes.minus")->isEnabled(), minusEnabled);
    QCOMPARE(editor.findChild<QPushButton *>("limitMinutes.plus")->isEnabled(), plusEnabled);
    int checked = 0;
    for (auto *b : editor.findChildren<QPushButton *>())
        checked += b->isChecked() ? 1 : 0;
    // 5000 is clamped to 1440, so both rows select the whole-day preset; 0 and 45 select none.
    QCOMPARE(checked, minutes == 1440 || minutes == 5000 ? 1 : 0);
    // The expected value after a step only applies where the button can be clicked; in the other
    // rows it is not looked at.
    if (plusEnabled) {
        QTest::mouseClick(editor.findChild<QPushButton *>("limitMinutes.plus"), Qt::LeftButton);
        QCOMPARE(reported, afterPlus);
    }
}

void TestDashboard::passwordChecks_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("error");
    const S &s = currentCatalogue();
    // The length is checked before the repeat: the entries match here, and the text complains
    // about the length.
    QTest::newRow("five characters, both matching") << "12345" << "12345" << s.signUpPasswordTooShort();
    // The trailing blank makes six characters, which passes the length check, and then the entries
    // differ. If blanks were trimmed, this row would report a password that is too short.
    QTest::newRow("five characters and a blank count as six") << "12345 " << "12345" << s.pinEntriesDoNotMatch();
    QTest::newRow("the repeat differs") << "secret1" << "secret2" << s.pinEntriesDoNotMatch();
}

void TestDashboard::passwordChecks()
{
    QFETCH(QString, password);
    QFETCH(QString, repeat);
    QFETCH(QString, error);
    // Has no parent, so it is a window of its own and is destroyed when the row ends.
    ChildDevicePasswordScreen screen(*session, session->store().state().devices.first());
    screen.resize(500, 600);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClicks(screen.findChild<QLineEdit *>("childPassword.password"), password);
    QTest::keyClicks(screen.findChild<QLineEdit *>("childPassword.confirm"), repeat);
    QTest::mouseClick(screen.findChild<QPushButton *>("childPassword.save"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(labelText(&screen, "childPassword.error"), error);
    // A failed check must stop before anything is sent, so the device has received no policy.
    QVERIFY(player->policies(kPc).isEmpty());
}

void TestDashboard::passwordStoredAsSaltedHashOnly()
{
    // Blanks at both ends and in the middle, to show that none of them is dropped before hashing.
    const QString password = QStringLiteral(" Lan 2024 ");
    auto *screen = new ChildDevicePasswordScreen(*session, session->store().state().devices.first(), {}, window.get());
    screen->resize(500, 600);
    window->show();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The seeded computer has no password yet, so there is nothing to remove and the button speaks
    // of setting one.
    QVERIFY(!screen->findChild<QPushButton *>("childPassword.remove"));
    QCOMPARE(screen->findChild<QPushButton *>("childPassword.save")->text(), currentCatalogue().computerPasswordSet());
    QTest::keyClicks(screen->findChild<QLineEdit *>("childPassword.password"), password);
    QTest::keyClicks(screen->findChild<QLineEdit *>("childPassword.confirm"), password);
    QTest::mouseClick(screen->findChild<QPushButton *>("childPassword.save"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject sent = player->policies(kPc).first().value("pcPassword").toObject();
    // QJsonObject returns its keys sorted, hence this order. The exact list also proves that no
    // further member, such as the password itself, is sent along.
    QCOMPARE(sent.keys(), (QStringList{"hash", "iterations", "salt"}));
    QCOMPARE(sent.value("iterations").toInt(), 60000);
    const QByteArray salt = QByteArray::fromBase64(sent.value("salt").toString().toLatin1());
    QCOMPARE(salt.size(), 16);
    // The salt is different each time, so the expected hash is worked out again from the salt that
    // was sent and the password with its blanks. Both are Base64 text in the record and have to be
    // decoded first.
    QCOMPARE(QByteArray::fromBase64(sent.value("hash").toString().toLatin1()),
             pbkdf2Sha256(password.toUtf8(), salt)); // blanks are part of it
    // Searches the bodies without the outer blanks, so the password would be found whether or not
    // it had been trimmed.
    for (const FamilyRequest &request : fx->service->requests())
        QVERIFY(!request.body.contains("Lan 2024"));
    // The store must know about the password too, not only the service.
    QVERIFY(session->store().state().devices.first().policy.pcPassword.has_value());
}

void TestDashboard::removalCodeShown()
{
    // The code is eight digits and is shown in two groups of four, so 48213307 must appear as
    // "4821 3307".
    fx->service->route("POST", "/v1/devices/" + kPc + "/uninstall-code", [](const FamilyRequest &) {
        return FamilyReply::json(QJsonObject{{"code", "48213307"}, {"validUntil", "2026-12-31T14:05:00Z"}});
    });
    auto *screen = new ChildDevicePasswordScreen(*session, session->store().state().devices.first(), {}, window.get());
    screen->resize(500, 600);
    window->show();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(screen->findChild<QPushButton *>("childPassword.removalCode"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return visibleWidget("removalCode.code") != nullptr; }, 20000));
    QCOMPARE(static_cast<QLabel *>(visibleWidget("removalCode.code"))->text(), QStringLiteral("4821 3307"));
    // The service gives the end of validity in UTC, and the screen shows it as local time in the
    // user's format. The test converts in the same way, so it holds in any time zone.
    const QString until = QLocale().toString(QDateTime::fromString("2026-12-31T14:05:00Z", Qt::ISODate).toLocalTime().time(),
                                             QLocale::ShortFormat);
    QVERIFY(static_cast<QLabel *>(visibleWidget("removalCode.validity"))->text().contains(until));
}

void TestDashboard::powerNotifySwitches_data()
{
    refusedTable("refused puts both back");
}

void TestDashboard::powerNotifySwitches()
{
    QFETCH(bool, refused);
    auto *sheet = new PowerNotifySheet(*session, session->store().state().devices.first(), window.get());
    QVERIFY(showRefusing(sheet, refused));
    auto *off = sheet->findChild<QCheckBox *>("powerNotify.off");
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2)); // on the box itself
    // The switch has changed before the service has answered; the request is awaited only
    // afterwards.
    QVERIFY(sheet->powerOff());
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject sent = player->policies(kPc).first();
    // Both switches are sent, not only the changed one, so the untouched one must keep its value
    // of false.
    QCOMPARE(sent.value("notify").toObject(), (QJsonObject{{"powerOn", false}, {"powerOff", true}}));
    if (refused) {
        // The refusal arrives later than the request, so the return to the old state is awaited;
        // the check box is then compared after pending events have run.
        QVERIFY(QTest::qWaitFor([&] { return !sheet->powerOff(); }, 20000));
        QCoreApplication::processEvents();
        QVERIFY(!sheet->findChild<QCheckBox *>("powerNotify.off")->isChecked());
    } else {
        // Gives a mistaken return to the old state time to happen before the value is checked.
        QTest::qWait(100);
        QVERIFY(sheet->powerOff());
    }
}

// A device gone from the store in the meantime: the sheet saves the rules
// it was given, with the changed switch.
void TestDashboard::powerSheetSavesItsOwnRecord()
{
    // A copy that differs from the store's record in two places, so the policy that arrives tells
    // which of the two the sheet saved.
    ChildDevice given = session->store().state().devices.first();
    QCOMPARE(given.id, kPc);
    given.policy.notifyPowerOn = true;
    given.policy.dailyLimitMin = 90;
    auto *sheet = new PowerNotifySheet(*session, given, window.get());
    QVERIFY(showRefusing(sheet, false));
    // Removed after the sheet was built but before the click, so the sheet can no longer fetch the
    // device from the store when it saves.
    editFamily(*store, [](FamilyState &f) { f.devices.removeIf([](const ChildDevice &d) { return d.id == kPc; }); });
    auto *off = sheet->findChild<QCheckBox *>("powerNotify.off");
    QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject sent = player->policies(kPc).first();
    // powerOn and the limit of 90 come from the record handed in; the stored record has powerOn
    // off and 120 minutes.
    QCOMPARE(sent.value("notify").toObject(), (QJsonObject{{"powerOn", true}, {"powerOff", true}}));
    QCOMPARE(sent.value("dailyLimitMin").toInt(), 90);
}

namespace {

// Event filter that counts paint events on the widgets it is installed on. It returns false so
// that the events still reach them and drawing goes on as usual.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

void TestDashboard::topEntries_data()
{
    using Entries = QList<QPair<QString, int>>;
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("empty") << Entries{} << QStringList{} << QStringList{};
    // Sorted by amount, the entries read 70, 40, 30, 12, 9, 5, 1. The limit of five cuts off the
    // last two, a and c.
    QTest::newRow("seven keep the five largest")
        << Entries{{"a", 5}, {"b", 70}, {"c", 1}, {"d", 30}, {"e", 12}, {"f", 40}, {"g", 9}}
        << QStringList{"b", "f", "d", "e", "g"}
        << QStringList{formatShortDuration(70), formatShortDuration(40), formatShortDuration(30), formatShortDuration(12),
                       formatShortDuration(9)};
    // An entry with no time is kept, sorted last, and shown as under one minute instead of as
    // zero.
    QTest::newRow("zero shows the no-time text") << Entries{{"Camera", 0}, {"Zalo", 20}} << QStringList{"Zalo", "Camera"}
                                                 << QStringList{formatShortDuration(20), currentCatalogue().reportUnderOneMinute()};
    QTest::newRow("a blocked app is marked") << Entries{{"Roblox", 50}} << QStringList{"⛔ Roblox"}
                                             << QStringList{formatShortDuration(50)};
}

void TestDashboard::topEntries()
{
    using Entries = QList<QPair<QString, int>>;
    // The alias is needed: written out, the comma in QPair<QString, int> would split the macro's
    // argument.
    QFETCH(Entries, entries);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, values);
    // Roblox is passed as blocked in every row, but only the row that lists it shows the mark.
    std::unique_ptr<QWidget> list(topEntriesList("top", entries, formatShortDuration, 5, {"Roblox"}, nullptr));
    QStringList names;
    QStringList amounts;
    // Rows are numbered without gaps, so the loop ends at the first number that has no label, and
    // the names come out in the order shown.
    for (int i = 0; auto *label = list->findChild<QLabel *>(QStringLiteral("top.row%1").arg(i)); ++i) {
        names << label->text();
        amounts << labelText(list.get(), QStringLiteral("top.row%1.value").arg(i));
    }
    QCOMPARE(names, shown);
    QCOMPARE(amounts, values);
    if (!entries.isEmpty()) {
        auto *first = list->findChild<UsageBar *>("top.row0.bar");
        QCOMPARE(first->value(), first->maximum()); // the largest bar is full
    }

    // Shown, the same entries again (as every status push brings them)
    // paint nothing; a changed amount repaints the list.
    auto *shownList = static_cast<TopEntriesList *>(list.get());
    shownList->resize(400, 300);
    shownList->show();
    QVERIFY(QTest::qWaitForWindowExposed(shownList));
    // Handles paint events still outstanding from the first showing, before the counter is
    // attached; they would otherwise be counted as caused by setEntries().
    QCoreApplication::processEvents();
    PaintCounter paints;
    // A repaint may touch a single row only, so the counter watches each child as well as the list
    // itself.
    for (QWidget *w : shownList->findChildren<QWidget *>())
        w->installEventFilter(&paints);
    shownList->installEventFilter(&paints);
    shownList->setEntries(entries, {"Roblox"});
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    if (!entries.isEmpty()) {
        Entries more = entries;
        // Raising the largest entry, for example 70 to 71, keeps the order, so the repaint is owed
        // to the amount alone.
        std::max_element(more.begin(), more.end(), [](const auto &a, const auto &b) { return a.second < b.second; })->second += 1;
        shownList->setEntries(more, {"Roblox"});
        QTRY_VERIFY(paints.count > 0);
    }
}

// How the dialog is left: by its confirm button, by the Return key in the field, or by its cancel
// button.
enum class Finish { confirm, enter, cancel };
Q_DECLARE_METATYPE(Finish)

void TestDashboard::textEntry_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Finish>("finish");
    QTest::addColumn<QVariant>("result");
    QTest::newRow("typing replaces the selected text") << "Minh's PC" << "Study PC" << Finish::confirm << QVariant("Study PC");
    // Twelve letters are typed where ten are allowed, so the last two must be missing from the
    // result.
    QTest::newRow("no more than the maximum") << "" << "abcdefghijkl" << Finish::enter << QVariant("abcdefghij");
    QTest::newRow("blanks are kept") << "x" << " Lan " << Finish::confirm << QVariant(" Lan ");
    // An invalid QVariant means cancelled, which keeps it apart from an empty text that was
    // confirmed.
    QTest::newRow("cancel yields none, not the initial text") << "Minh's PC" << "y" << Finish::cancel << QVariant();
}

void TestDashboard::textEntry()
{
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(Finish, finish);
    QFETCH(QVariant, result);
    TextEntryDialog dialog("Rename", "Name", initial, 10, QStringLiteral("Shown on every device."));
    dialog.resize(400, 240);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(labelText(&dialog, "textEntry.footnote"), QStringLiteral("Shown on every device."));
    auto *field = dialog.findChild<QLineEdit *>("textEntry.field");
    // The initial text starts out selected, which is why typing replaces it instead of adding to
    // it.
    QCOMPARE(field->selectedText(), initial);
    // A marker that no row expects. Without it, a dialog that never finished would look the same
    // as a cancelled one, whose result is an invalid QVariant.
    QVariant closedWith = QStringLiteral("not closed");
    connect(&dialog, &Screen::finished, this, [&](const QVariant &r) { closedWith = r; });
    QTest::keyClicks(field, typed);
    // The count follows the text and says when the limit is reached.
    const int used = int(field->text().size());
    QCOMPARE(labelText(&dialog, "textEntry.counter"), QStringLiteral("%1/10").arg(used));
    // The property holds a list of words, so it is searched for the warning. With a maximum of 10,
    // the warning appears at the tenth character and not only beyond it.
    QCOMPARE(dialog.findChild<QLabel *>("textEntry.counter")->property("kind").toString().contains(u"warning"), used >= 10);
    if (finish == Finish::enter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        dialog.findChild<QPushButton *>(finish == Finish::confirm ? "confirmButton" : "cancelButton")->click();
    QCOMPARE(closedWith, result);
}

void TestDashboard::protectionTitles()
{
    const DeviceIssue one{DeviceIssueKind::protection, QStringLiteral("Not protected"), QStringLiteral("a")};
    // A single issue gives its own title; with several, the number is added in brackets.
    QCOMPARE(protectionCardTitle({one}), QStringLiteral("Not protected"));
    QCOMPARE(protectionCardTitle({one, one, one}), QStringLiteral("Not protected (3)"));
}

void TestDashboard::iosProtection_data()
{
    QTest::addColumn<bool>("screenTime");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<bool>("removalBlocked");
    QTest::addColumn<bool>("passcodeDone");
    QTest::addColumn<bool>("inOrder");
    QTest::addColumn<bool>("authRow");
    QTest::addColumn<bool>("steps");
    // A child account is in order without the passcode, an adult account only with it. The account
    // row follows the screen-time state, and the steps are there as long as the passcode is not
    // done, even when the rest is in order.
    QTest::newRow("child account, no passcode: in order, steps still shown") << true << "child" << true << false << true << true << true;
    QTest::newRow("adult account with the passcode") << true << "adult" << true << true << true << true << false;
    QTest::newRow("adult account without the passcode") << true << "adult" << true << false << false << true << true;
    QTest::newRow("screen time off hides the account row") << false << "child" << true << true << false << false << false;
    // Screen time, account and passcode are fine here, so removal that is not blocked is enough by
    // itself to fail the verdict.
    QTest::newRow("removal not blocked") << true << "child" << false << true << false << true << false;
}

void TestDashboard::iosProtection()
{
    QFETCH(bool, screenTime);
    QFETCH(QString, auth);
    QFETCH(bool, removalBlocked);
    QFETCH(bool, passcodeDone);
    QFETCH(bool, inOrder);
    QFETCH(bool, authRow);
    QFETCH(bool, steps);
    IosProtection p;
    p.screenTime = screenTime;
    p.auth = auth;
    p.removalBlocked = removalBlocked;
    p.passcodeDone = passcodeDone;
    QCOMPARE(iosProtectionInOrder(p), inOrder);
    IosProtectionCard card(p);
    const S &s = currentCatalogue();
    QCOMPARE(labelText(&card, "iosProtectionCard.status"), inOrder ? s.uninstallBlockedState() : s.uninstallNotProtectedState());
    IosProtectionSheet sheet(p);
    // The sheet is never shown, so its content has to be built by hand before its children can be
    // looked up.
    sheet.ensureBuilt();
    QCOMPARE(sheet.findChild<QLabel *>("iosCheck.auth") != nullptr, authRow);
    QCOMPARE(sheet.findChild<QWidget *>("iosSteps") != nullptr, steps);
    QCOMPARE(labelText(&sheet, "iosCheck.screenTime"), screenTime ? s.iosOn() : s.iosScreenTimeOffStatus());
}

void TestDashboard::issueRowTap()
{
    const DeviceIssue request{DeviceIssueKind::request, QStringLiteral("Lan asks for 30 min"), QStringLiteral("Homework")};
    int taps = 0;
    std::unique_ptr<TappableFrame> tappable(deviceIssueRow(request, "row", [&] { ++taps; }, nullptr));
    // Built from the same issue but without a callback: this row must have no chevron and must
    // take a click without trying to call anything.
    std::unique_ptr<TappableFrame> plain(deviceIssueRow(request, "plain", {}, nullptr));
    tappable->resize(300, 60);
    plain->resize(300, 60);
    QVERIFY(tappable->findChild<QLabel *>("row.chevron"));
    QVERIFY(!plain->findChild<QLabel *>("plain.chevron"));
    QTest::mouseClick(tappable.get(), Qt::LeftButton);
    QTest::mouseClick(plain.get(), Qt::LeftButton);
    QCOMPARE(taps, 1);
}

void TestDashboard::installBlockCard_data()
{
    refusedTable("refused puts the card back");
}

void TestDashboard::installBlockCard()
{
    // Same course as powerNotifySwitches: the card changes at once, the policy goes out, and a
    // refusal puts the old state back.
    QFETCH(bool, refused);
    auto *card = new InstallBlockCard(*session, session->store().state().devices.first(), window.get());
    QVERIFY(showRefusing(card, refused));
    auto *toggle = card->findChild<QCheckBox *>("installBlock.switch");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    QVERIFY(card->device().policy.install.block); // shown at once
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject install = player->policies(kPc).first().value("install").toObject();
    QCOMPARE(install.value("block").toBool(), true);
    // The save also records when the block began, so the policy has to carry a time next to the
    // flag.
    QVERIFY(install.value("since").isString());
    if (refused) {
        QVERIFY(QTest::qWaitFor([&] { return !card->device().policy.install.block; }, 20000));
        QTest::qWait(20);
        QVERIFY(!card->findChild<QCheckBox *>("installBlock.switch")->isChecked());
    } else {
        QTest::qWait(100);
        // The button for a temporary exception belongs to a block that is on, so finding it shows
        // that the card was rebuilt for the new state.
        QVERIFY(card->findChild<QPushButton *>("installBlock.allow30"));
        // The seeded child program does not report "noInstall".
        QVERIFY(card->findChild<QLabel *>("installBlock.unsupported"));
    }
}

void TestDashboard::railGroupsAndSelects_data()
{
    QTest::addColumn<MemberRole>("role");
    QTest::addColumn<bool>("editing");
    QTest::newRow("owner") << MemberRole::owner << true;
    // Only the role and the missing add callback differ from the owner's row; the rename callback
    // is given in both.
    QTest::newRow("view-only member") << MemberRole::view << false;
}

void TestDashboard::railGroupsAndSelects()
{
    QFETCH(MemberRole, role);
    QFETCH(bool, editing);
    // Minh's PC, Lan's phone and Minh's TV, then another device of Minh's.
    ChildDevice tablet = session->store().state().devices.first();
    // Copied from the computer, so it belongs to the same child, and given an id of its own so
    // that it counts as another device.
    tablet.id = QStringLiteral("dev-tab-minh");
    tablet.name = QStringLiteral("Minh's tablet");
    editFamily(*store, [&](FamilyState &f) {
        f.devices.append(tablet);
        f.role = role;
    });
    const auto children = devicesByChild(*store);
    QCOMPARE(children.size(), 2);
    QCOMPARE(children.first().first, QStringLiteral("Minh"));
    // Grouping gathers a child's devices even when another child's lies between them in the list.
    // Within the group they keep the store's order, so the tablet added last is last here too.
    QCOMPARE(children.first().second.size(), 3);
    QCOMPARE(children.first().second.last()->id, tablet.id);

    DeviceRail::Callbacks callbacks;
    if (editing)
        callbacks.onAddDevice = [] {};
    // Set for the view-only member as well, so the missing rename button in that row comes from
    // the role and not from an empty callback.
    callbacks.onRenameChild = [](const QString &) {};
    DeviceRail rail(*store, {{2, QStringLiteral("⌂"), QStringLiteral("Home")}}, 0, callbacks, QStringLiteral("1.0.125"));
    rail.resize(272, 800);
    rail.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rail));
    // The badge comes from the first value of the destination, 2 in this case, while its name uses
    // the position 0.
    QCOMPARE(labelText(&rail, "rail.nav0.badge"), QStringLiteral("2"));
    QCOMPARE(rail.findChild<QPushButton *>("rail.child.Minh.rename") != nullptr, editing);
    QCOMPARE(rail.findChild<QPushButton *>("rail.addDevice") != nullptr, editing);
    QTest::mouseClick(rail.findChild<QWidget *>("rail.device." + tablet.id), Qt::LeftButton);
    QCOMPARE(session->store().state().selectedDeviceId, std::optional<QString>(tablet.id));
    // The click writes the selection to the store at once, but the entry is marked later, so it is
    // looked up anew on every try. The property is split into words so that a longer word
    // containing "selected" does not pass.
    QVERIFY(QTest::qWaitFor([&] {
        auto *entry = rail.findChild<QWidget *>("rail.device." + tablet.id);
        return entry && entry->property("kind").toString().split(QLatin1Char(' ')).contains(QStringLiteral("selected"));
    }, 20000));
}

// With nothing open, the running-apps card names the device as what it is.
void TestDashboard::runningAppsNameThePlatform_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("phone");
    QTest::newRow("Minh's computer") << kPc << false;
    QTest::newRow("Lan's phone") << "dev-phone-lan" << true;
}

void TestDashboard::runningAppsNameThePlatform()
{
    QFETCH(QString, device);
    QFETCH(bool, phone);
    editFamily(*store, [&](FamilyState &f) {
        for (ChildDevice &d : f.devices) {
            if (d.id != device)
                continue;
            // The device must count as live and have reported an empty list. Without a report, the
            // card could not claim that nothing is open.
            d.status.lastSeen = QDateTime::currentDateTimeUtc();
            d.status.connected = true;
            d.status.runningApps = ProcessList();
        }
    });
    DeviceDashboard *dashboard = openDashboard(device);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Awaited because the edit above goes through the store, and the card may settle only after
    // the event loop has run.
    QTRY_VERIFY(dashboard->findChild<QLabel *>("runningApps.none"));
    const S &s = currentCatalogue();
    auto *card = dashboard->findChild<QWidget *>("runningAppsCard");
    QStringList texts;
    for (QLabel *label : card->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY2(texts.join(u'|').contains(phone ? s.deviceNoOpenAppsPhone() : s.deviceNoOpenApps()), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(phone ? s.deviceRunningAppsNotePhone() : s.deviceRunningAppsNote()));
    // The other kind of device's wording must be absent, not merely accompanied by the right one.
    QVERIFY(!texts.join(u'|').contains(phone ? s.deviceNoOpenApps() : s.deviceNoOpenAppsPhone()));
    if (phone)
        QVERIFY(tlmtest::saveScreenshot(card, QStringLiteral("running-apps-lan-phone")));
}

// One edit right for the whole app: the member's role for an own device,
// the share's access for a device of another family.
void TestDashboard::editActionsFollowTheEditRight_data()
{
    QTest::addColumn<MemberRole>("role");
    QTest::addColumn<QString>("share"); // "own", "full" or "view"
    QTest::addColumn<bool>("editable");
    const struct {
        const char *name;
        MemberRole role;
    } roles[] = {{"owner", MemberRole::owner}, {"full member", MemberRole::full}, {"view member", MemberRole::view}};
    // Three roles times three kinds of device make nine rows. For an own device only the view role
    // loses the right to edit; for a shared one the role has no influence.
    for (const auto &r : roles) {
        QTest::addRow("%s, own device", r.name) << r.role << "own" << (r.role != MemberRole::view);
        // The share's access decides, whatever the role here.
        QTest::addRow("%s, shared with full access", r.name) << r.role << "full" << true;
        QTest::addRow("%s, shared view-only", r.name) << r.role << "view" << false;
    }
}

void TestDashboard::editActionsFollowTheEditRight()
{
    QFETCH(MemberRole, role);
    QFETCH(QString, share);
    QFETCH(bool, editable);
    editFamily(*store, [&](FamilyState &f) {
        f.role = role;
        // canEdit() is given only the store, so the device in question has to be the selected one.
        f.selectedDeviceId = kPc;
        for (ChildDevice &d : f.devices) {
            // For "own" the record stays untouched; a family id and a sharer are what make a
            // device a shared one.
            if (d.id != kPc || share == QLatin1String("own"))
                continue;
            d.familyId = QStringLiteral("fam-tran");
            d.sharedBy = QStringLiteral("Tran");
            d.viewOnly = share == QLatin1String("view");
        }
    });
    QCOMPARE(canEdit(*store), editable);
    DeviceDashboard *dashboard = openDashboard(kPc);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(dashboard->findChild<QWidget *>("statusCard.name"));
    // Looks a widget up by name at the time of the call, so each check sees the dashboard as it is
    // then.
    const auto has = [&](const char *name) { return dashboard->findChild<QWidget *>(QLatin1String(name)) != nullptr; };
    // The status card's actions, the rule switches and the top apps' taps
    // are there only for a member who may edit; the others are told why.
    QCOMPARE(has("statusCard.lock"), editable);
    QCOMPARE(has("statusCard.powerOff"), editable);
    QCOMPARE(has("rule.web.switch"), editable);
    QCOMPARE(has("rule.apps.switch"), editable);
    QCOMPARE(has("viewOnlyNotice"), !editable);
    if (!editable) {
        auto *notice = dashboard->findChild<QLabel *>(QStringLiteral("viewOnlyNoticeText"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), currentCatalogue().familyViewOnlyBanner());
    }
    // The notice about sharing depends only on where the device comes from, so it also appears
    // where editing is allowed.
    QCOMPARE(has("sharedDeviceNotice"), share != QLatin1String("own"));
    // A tap on a rule card opens nothing for a member who may not edit.
    if (!editable) {
        QTest::mouseClick(dashboard->findChild<QWidget *>("rule.screenTime"), Qt::LeftButton);
        // The snack bar is awaited first: once it is there, the tap has been handled, and only
        // then does a missing editor prove anything.
        QTRY_VERIFY(window->findChild<QWidget *>("snackBar"));
        QVERIFY(!window->findChild<QWidget *>("weeklyLimitEditor"));
    }
}

void TestDashboard::childUpdateCardFollowsTheDevice()
{
    // Starts the test without a remembered update request, so that the card first appears without
    // a request line.
    childUpdateRequests(*session).clear();
    int updates = 0;
    fx->service->route("POST", "/v1/devices/" + kPc + "/update", [&](const FamilyRequest &) {
        ++updates;
        return FamilyReply::json(QJsonObject{{"online", true}, {"requestedAt", "2026-12-31T02:00:00Z"}});
    });
    FixedManifest manifest(QStringLiteral("3.9.0"));
    DeviceDashboard *dashboard = openDashboard(kPc);
    // Without a manifest no newer version is known, so there is no card. Setting the manifest must
    // bring it up on the open dashboard.
    QVERIFY(!dashboard->findChild<QWidget *>("childUpdateCard"));
    dashboard->setChildAppManifest(&manifest);
    const S &s = currentCatalogue();
    // The seeded computer runs 3.8.2 and the manifest offers 3.9.0; both numbers must be in the
    // title.
    QCOMPARE(labelText(dashboard, "childUpdate.title"), s.childUpdateVersionAvailable("3.8.2", "3.9.0"));
    QCOMPARE(labelText(dashboard, "childUpdate.hint"), s.childUpdateSilent());
    QVERIFY(!dashboard->findChild<QLabel *>("childUpdate.line"));
    QTest::mouseClick(dashboard->findChild<QPushButton *>("childUpdate.button"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return labelText(dashboard, "childUpdate.line").contains(s.childAppUpdateRequested()); }, 20000));
    QCOMPARE(updates, 1);
    // One click leads to one update request and one refresh of the manifest.
    QCOMPARE(manifest.refreshes, 1);
    QCOMPARE(dashboard->findChild<QPushButton *>("childUpdate.button")->text(), s.commonSendAgain());
    // The device answers that request through its status.
    QJsonObject status = fx->service->state().device(kPc).value("status").toObject();
    // "req" repeats the requestedAt time that the route above returned. That ties the progress
    // report to this request.
    status.insert("upd", QJsonObject{{"state", "downloading"}, {"req", "2026-12-31T02:00:00Z"}, {"version", "3.9.0"}});
    QVERIFY(pushStatus(kPc, status));
    QVERIFY(QTest::qWaitFor([&] { return labelText(dashboard, "childUpdate.line").contains(s.childUpdateDownloading("3.9.0")); }, 20000));
}

void TestDashboard::extraTimeAndEndPause()
{
    // A pause entered on the device runs for another half hour.
    QJsonObject status = fx->service->state().device(kPc).value("status").toObject();
    // The pause must already be in the status when the dashboard is opened. It ends 1800 seconds
    // from now, so it outlasts the test.
    status.insert("pausedUntil", QDateTime::currentDateTimeUtc().addSecs(1800).toString(Qt::ISODate));
    QVERIFY(pushStatus(kPc, status));
    DeviceDashboard *dashboard = openDashboard(kPc);
    QTest::mouseClick(dashboard->findChild<QPushButton *>("statusCard.extraTime"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([] { return visibleWidget("minutes.30") != nullptr; }, 20000));
    static_cast<QPushButton *>(visibleWidget("minutes.30"))->click();
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1; }, 20000));
    const QJsonObject granted = player->policies(kPc).first();
    QCOMPARE(granted.value("bonusMin").toInt(), 30);
    // Thirty extra minutes are sent twice over: as bonusMin and as a time until which the device
    // is unlocked. That time is compared with now plus 1800 seconds, and up to a minute of
    // difference is allowed for a slow machine.
    const QDateTime until = QDateTime::fromString(granted.value("unlockUntil").toString(), Qt::ISODateWithMs);
    QVERIFY(qAbs(QDateTime::currentDateTimeUtc().addSecs(1800).secsTo(until)) < 60);

    // The card may have been rebuilt after the grant, so the button is awaited and looked up again
    // instead of being fetched beforehand.
    QVERIFY(QTest::qWaitFor([&] { return dashboard->findChild<QPushButton *>("statusCard.endPause") != nullptr; }, 20000));
    dashboard->findChild<QPushButton *>("statusCard.endPause")->click();
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 2; }, 20000));
    // Ending the pause is a second policy save with the present time in pauseEnd, hence last() and
    // not first().
    const QDateTime ended = QDateTime::fromString(player->policies(kPc).last().value("pauseEnd").toString(), Qt::ISODateWithMs);
    QVERIFY(qAbs(QDateTime::currentDateTimeUtc().secsTo(ended)) < 60);
    // The device may have the policy before the runner has seen the answer, so the end of the
    // action is awaited before its outcome is read.
    QVERIFY(QTest::qWaitFor([&] { return !dashboard->actions().isRunning("endPause:" + kPc); }, 20000));
    QCOMPARE(dashboard->actions().outcome("endPause:" + kPc).text, currentCatalogue().deviceResumeSent());
}

void TestDashboard::ringPhone_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("key");
    // "online" in the answer decides between the first two texts. With status 500 there is no such
    // answer, and the failure text is due.
    QTest::newRow("reached at once") << 200 << true << "sent";
    QTest::newRow("offline: rings when it is back") << 200 << false << "sentOffline";
    QTest::newRow("service refused") << 500 << false << "fail";
}

void TestDashboard::ringPhone()
{
    QFETCH(int, status);
    QFETCH(bool, online);
    QFETCH(QString, key);
    const QString phone = QStringLiteral("dev-phone-lan");
    int rings = 0;
    fx->service->route("POST", "/v1/devices/" + phone + "/ring", [&](const FamilyRequest &) {
        ++rings;
        return status == 200 ? FamilyReply::json(QJsonObject{{"online", online}}) : FamilyReply::error(status, "down");
    });
    QJsonObject state = fx->service->state().device(phone).value("status").toObject();
    // The phone must report the ring feature and have been seen recently before the dashboard is
    // opened, because the ring button is clicked straight after.
    state.insert("features", QJsonArray{"ring"});
    state.insert("lastSeen", isoAgo(20));
    QVERIFY(pushStatus(phone, state));
    DeviceDashboard *dashboard = openDashboard(phone);
    QTest::mouseClick(dashboard->findChild<QPushButton *>("statusCard.ring"), Qt::LeftButton);
    // Ringing has to be confirmed first; the request goes out only after this second click.
    QVERIFY(QTest::qWaitFor([] { return visibleWidget("confirmButton") != nullptr; }, 20000));
    static_cast<QPushButton *>(visibleWidget("confirmButton"))->click();
    QVERIFY(QTest::qWaitFor([&] {
        // The cast gives null while no snack bar is shown, so the wait simply tries again.
        auto *text = qobject_cast<QLabel *>(visibleWidget("snackBarText"));
        return text && text->text() == ringText(key);
    }, 20000));
    QCOMPARE(rings, 1);
}

void TestDashboard::iosLimitsCard_data()
{
    QTest::addColumn<DevicePlatform>("platform");
    QTest::addColumn<bool>("shown");
    QTest::newRow("iphone") << DevicePlatform::ios << true;
    QTest::newRow("windows") << DevicePlatform::windows << false;
    QTest::newRow("macos") << DevicePlatform::macos << false;
    QTest::newRow("android") << DevicePlatform::android << false;
}

void TestDashboard::iosLimitsCard()
{
    QFETCH(DevicePlatform, platform);
    QFETCH(bool, shown);
    // The seeded computer is turned into each platform in the store, so the platform is the only
    // difference between the rows.
    editDevice(*store, kPc, [&](ChildDevice &d) { d.platform = platform; });
    DeviceDashboard *dashboard = openDashboard(kPc);
    auto *card = dashboard->findChild<IosLimitsCard *>("iosLimitsCard");
    QCOMPARE(card != nullptr, shown);
    if (!card)
        return;
    QVERIFY(!card->isOpen());
    // Counted before the card is opened, so that opening and closing it can be shown to cause no
    // traffic.
    const qsizetype requests = fx->service->requests().size();
    QTest::mouseClick(card->findChild<QWidget *>("iosLimits.heading"), Qt::LeftButton);
    QVERIFY(card->isOpen());
    QCOMPARE(labelText(card, "iosLimits.no4"), iosLimitsText("no4"));
    QTest::mouseClick(card->findChild<QWidget *>("iosLimits.heading"), Qt::LeftButton);
    QVERIFY(!card->isOpen());
    // An unknown key comes back as it is, so a missing text would be seen on screen instead of
    // leaving a gap.
    QCOMPARE(iosLimitsText("missingKey"), QStringLiteral("missingKey"));
    QCOMPARE(fx->service->requests().size(), requests); // nothing is asked of the service
}

void TestDashboard::iosPeekAtMostEveryFiveMinutes()
{
    int peeks = 0;
    fx->service->route("POST", "/v1/devices/" + kPc + "/peek", [&](const FamilyRequest &) {
        ++peeks;
        return FamilyReply::json(QJsonObject{});
    });
    // An iPhone that reported 10 minutes ago with its realtime connection
    // off: online for an hour, not live.
    editDevice(*store, kPc, [](ChildDevice &d) {
        d.platform = DevicePlatform::ios;
        d.status.lastSeen = QDateTime::currentDateTimeUtc().addSecs(-600);
        d.status.connected = false;
    });
    DeviceDashboard *dashboard = openDashboard(kPc);
    QCOMPARE(labelText(dashboard, "statusCard.presence"), QStringLiteral("Updated 10 min ago"));
    // Rebuilds the page without a change to the device. A peek tied to each build would be sent a
    // second time here.
    store->tick(); // another build
    QVERIFY(QTest::qWaitFor([&] { return peeks >= 1; }, 20000));
    // Leaves a second peek time to arrive; checking right after the first would pass too early.
    QTest::qWait(100);
    QCOMPARE(peeks, 1);
}

void TestDashboard::homeOverviewHostsTheDashboard()
{
    // Fills the overview tab and the named destinations that the home screen looks up, so it must
    // come before the home screen is created.
    registerDeviceDashboard();
    const QString phone = QStringLiteral("dev-phone-lan");
    // Selected before the screen opens, so its dashboard must start on the phone and not on the
    // first device.
    store->selectDevice(phone);
    auto *home = new HomeScreen(*session, window.get());
    home->resize(window->size());
    window->show();
    home->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *dashboard = home->findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    QCOMPARE(dashboard->deviceId(), phone);
    // Actions outlive the page that the home screen builds anew.
    QCOMPARE(&dashboard->actions(), &deviceActionsOf(*session));
    // Lan's pending request: its row opens the requests tab.
    QWidget *requestRow = nullptr;
    // Only rows with something to open have a chevron, as issueRowTap shows, so its parent is a
    // row that can be tapped.
    for (auto *chevron : dashboard->findChildren<QLabel *>()) {
        if (chevron->objectName().endsWith(QLatin1String(".chevron")))
            requestRow = chevron->parentWidget();
    }
    QVERIFY(requestRow);
    QTest::mouseClick(requestRow, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return home->selectedTab() == int(HomeTab::requests); }, 20000));
    QVERIFY(hasHomeDestination(QStringLiteral("uninstallCode")));
    // Calls the destination directly with the session, the home screen as parent and the device,
    // as the arguments a page would have to supply.
    homeDestination(QStringLiteral("uninstallCode"))({*session, home, &session->store().state().devices.first()});
    QVERIFY(QTest::qWaitFor([] { return visibleWidget("childPasswordScreen") != nullptr; }, 20000));
    // These registrations are made through free functions and not through the session, so they are
    // taken back here and do not carry over into the next test.
    setHomeTabContent(HomeTab::overview, {});
    setHomeDestination(QStringLiteral("uninstallCode"), {});
}

void TestDashboard::lockAllOfTheChild()
{
    // Minh's PC and TV; the TV is already locked, the PC is not.
    const QString tv = QStringLiteral("dev-tv-living");
    // The TV must be played as well, otherwise its policy would not be recorded and the wait below
    // could not end.
    player->play(tv);
    editDevice(*store, tv, [](ChildDevice &d) { d.policy.lockedNow = true; });
    DeviceDashboard *dashboard = openDashboard(kPc);
    const S &s = currentCatalogue();
    QCOMPARE(labelText(dashboard, "lockAll.text"), s.familyChildDeviceCount("Minh", 2));
    auto *button = dashboard->findChild<QPushButton *>("lockAll.button");
    // One device of the two is still unlocked, so the button offers to lock them all.
    QCOMPARE(button->text(), s.lockAllDevices());
    button->click();
    // Both devices get a policy, including the TV, which was locked already.
    QVERIFY(QTest::qWaitFor([&] { return player->policies(kPc).size() == 1 && player->policies(tv).size() == 1; }, 20000));
    QVERIFY(player->policies(kPc).first().value("lockedNow").toBool());
    QVERIFY(player->policies(tv).first().value("lockedNow").toBool());
    // The text turns to unlocking once the store shows both as locked. The button is looked up on
    // every try because the card may be built anew in between.
    QVERIFY(QTest::qWaitFor([&] {
        auto *b = dashboard->findChild<QPushButton *>("lockAll.button");
        return b && b->text() == s.unlockAllDevices();
    }, 20000));
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
