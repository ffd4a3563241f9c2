// The stand-in as the app meets it: the real tlm_standin binary on a state
// folder, the app's service client over pinned TLS, and the app's own
// store with its realtime channel, so every check reads what the app's
// dispatch made of the events the stand-in pushed.
#include "app/account/app_update_controller.h"
#include "app/service/api/screenshot_api.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/live_frame_sender.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"
#include "tests/standin/standin_process.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The seeded family must hold devices under exactly these ids, because held and servedDevice look
// a device up by its id alone.
const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");
const QString kTv = QStringLiteral("dev-tv-living");

// Life off unless a test asks for it; restarts come back at once; lock
// schedules do not lock, whatever the time of day.
const QStringList kQuiet{QStringLiteral("--no-schedules"), QStringLiteral("--usage-interval-ms"), QStringLiteral("0"), QStringLiteral("--battery-interval-ms"),
                         QStringLiteral("0"), QStringLiteral("--request-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--link-delay-ms"), QStringLiteral("0"),
                         QStringLiteral("--restart-delay-ms"), QStringLiteral("300")};

QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// One awaited call: its value, or the service error it failed with.
struct Outcome {
    // Can be empty although the call succeeded, because the awaited task itself yields an
    // optional. Tell success from failure by failed, not by this.
    std::optional<QJsonValue> value;
    // Set only for a ServiceFailure. Any other exception leaves it empty with failed set, so tests
    // check it before they read its status.
    std::optional<ServiceFailure> error;
    bool failed = false;
};

// Turns a thrown failure into data, so a test can check the status of a refused call instead of
// being ended by the exception. The task is taken by value, so the coroutine keeps it alive while
// it waits.
QCoro::Task<Outcome> capture(QCoro::Task<std::optional<QJsonValue>> task)
{
    Outcome outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const ServiceFailure &e) {
        outcome.error = e;
        outcome.failed = true;
    } catch (...) {
        outcome.failed = true;
    }
    co_return outcome;
}

// A command or policy change and what the device reports back.
struct CommandRow {
    QString device;
    // "PUT" sends the row through savePolicy, where tail plays no part. Any other value is sent as
    // a POST to the path that ends in tail.
    QByteArray method;
    QString tail;        // after "/v1/devices/<id>"
    QJsonObject body;    // a policy row: the changes to the device's policy
    // Polled against the status the app's store holds, not against the service's reply, so it
    // passes only once the store has that status.
    std::function<bool(const DeviceStatus &)> reported;
};

// A child's request and how the parent answers it.
struct AnswerRow {
    QString kind;
    bool approve;
    bool grantedByTheApp; // the app granted it already and posts 0 minutes
};

// The option then stands twice in the list, first with kQuiet's 0 and then with ms, so this relies
// on the later value winning. With 100 for "--request-interval-ms", the arguments hold both 0 and
// 100 for it.
QStringList withLife(const char *option, int ms)
{
    return kQuiet + QStringList{QLatin1String(option), QString::number(ms)};
}

} // namespace

// QTest stores column values by metatype, so both structs must be declared before addColumn and
// QFETCH can use them. The macro belongs at global scope, hence its place below the unnamed
// namespace.
Q_DECLARE_METATYPE(CommandRow)
Q_DECLARE_METATYPE(AnswerRow)

class TestStandinService : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Declared after mDir and so destroyed before it: the process object goes before the temporary
    // folder that holds its state.
    std::unique_ptr<StandinProcess> mStandin;
    std::unique_ptr<ServiceClient> mClient;
    // Built on *mClient, so it is declared after it and destroyed first. It is null between
    // closeStore and the next openStore, and held must not be called then.
    std::unique_ptr<SignedInSession> mStore;

    // The same path for each start, so what one process saved is there for the next. The temporary
    // folder is new for each run, so no run sees the state of another.
    QString stateDir() const { return mDir.filePath(QStringLiteral("state")); }

    // Passes the address on after each start. mClient outlives restarts and is never handed a new
    // address, so the environment is where a changed one is put. The process's own error text is
    // printed because callers see only false.
    bool startStandin(const QStringList &arguments)
    {
        if (!mStandin->start(arguments)) {
            qWarning("%s", qPrintable(mStandin->errorText()));
            return false;
        }
        qputenv("TLM_SERVICE_URL", mStandin->env(QStringLiteral("TLM_SERVICE_URL")).toUtf8());
        return true;
    }

    bool restartStandin(const QStringList &arguments)
    {
        closeStore();
        return mStandin->stop() && startStandin(arguments);
    }

    // The app's store after its first family load, with the own realtime
    // socket connected.
    bool openStore()
    {
        mStore = std::make_unique<SignedInSession>(*mClient);
        QObject::connect(&mStore->store(), &FamilyStore::changed, &mStore->store(), [] {});
        QCoro::waitFor(mStore->family().loadFamily());
        // The socket matters as much as the load: a change made before it is connected could be
        // pushed with nobody listening, and the test would wait for it in vain. A load error ends
        // this at once, without the 20 second wait.
        return !mStore->store().state().loadError && QTest::qWaitFor([&] {
            // There may be no socket yet on the first polls, so a null pointer counts as not
            // connected.
            const QWebSocket *own = mStore->channel().ownSocket();
            return own && own->state() == QAbstractSocket::ConnectedState;
        }, 20000);
    }

    // Also called when there is no store, as in cleanupTestCase after cleanup has already closed
    // it. The session is closed before it is destroyed.
    void closeStore()
    {
        if (mStore)
            mStore->close();
        mStore.reset();
    }

    // Blocks the test but runs the event loop until the answer is there, so pushed events can
    // reach the store during the call. A refusal comes back in the Outcome and is not thrown.
    Outcome call(const QByteArray &method, const QString &path, std::optional<QJsonValue> body = std::nullopt)
    {
        return QCoro::waitFor(capture(mClient->serviceCall(QString::fromLatin1(method), path, std::move(body))));
    }

    // A failed call gives an empty object, the same as a family without content, so the checks
    // built on it fail on the missing values.
    QJsonObject servedFamily()
    {
        const Outcome outcome = call("GET", QStringLiteral("/v1/family"));
        return outcome.value ? outcome.value->toObject() : QJsonObject{};
    }

    // Fetches the whole family anew each time, so it shows the service's side at this moment,
    // while held shows what the app has made of it. An id that is not served gives an empty
    // object, which is how the removal test sees that a device is gone.
    QJsonObject servedDevice(const QString &id)
    {
        for (const QJsonValue &d : servedFamily().value(QLatin1String("devices")).toArray()) {
            if (d.toObject().value(QLatin1String("id")).toString() == id)
                return d.toObject();
        }
        return {};
    }

    // The pointer leads into the store's own list, so an event handled later can make it stale.
    // The waits therefore call held again on each poll. It is null when the store has no such
    // device.
    const ChildDevice *held(const QString &id) const
    {
        for (const ChildDevice &d : mStore->store().state().devices) {
            if (d.id == id)
                return &d;
        }
        return nullptr;
    }

    // Events are handled between polls, so pushes can arrive while this waits. A device that is
    // not held counts as not yet, and the result is false once ms has passed. A state that comes
    // and goes between two polls is not seen.
    bool heldStatusBecomes(const QString &id, const std::function<bool(const DeviceStatus &)> &test, int ms = 20000)
    {
        return QTest::qWaitFor([&] {
            const ChildDevice *device = held(id);
            return device && test(device->status);
        }, ms);
    }

    // PUT of the device's served policy with `changes` merged in; a lock or
    // unlock also ends a temporary lock or unlock, as the app's lock button does.
    Outcome savePolicy(const QString &id, const QJsonObject &changes)
    {
        // The PUT carries a whole policy, so it starts from the served one; otherwise the settings
        // a test does not name would be missing from what is sent.
        QJsonObject policy = servedDevice(id).value(QLatin1String("policy")).toObject();
        // Goes by the key's presence and not its value, so locking and unlocking both clear the
        // temporary times.
        if (changes.contains(QLatin1String("lockedNow"))) {
            policy.remove(QStringLiteral("lockedUntil"));
            policy.remove(QStringLiteral("unlockUntil"));
        }
        // Comes after the removals, so a test that passes lockedNow together with an unlockUntil
        // of its own keeps that time.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            policy.insert(it.key(), it.value());
        return call("PUT", QStringLiteral("/v1/devices/%1/policy").arg(id), policy);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        mStandin = std::make_unique<StandinProcess>(stateDir());
        QVERIFY(startStandin(kQuiet));
        // The client pins the stand-in's CA, which stays the same across its restarts.
        qputenv("TLM_SERVICE_CA", mStandin->env(QStringLiteral("TLM_SERVICE_CA")).toUtf8());
        // A value inherited from the shell that runs the tests must not reach the client, which is
        // created below once the environment is set.
        qunsetenv("TLM_SERVICE_DOMAIN");
        setServiceTexts({[] { return QStringLiteral("en"); }, {}});
        // No sign-in takes place: whenever the client asks for a token, it gets this same
        // constant.
        mClient = std::make_unique<ServiceClient>([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("tok"); });
    }

    void init() { QVERIFY(openStore()); }
    void cleanup() { closeStore(); }
    void cleanupTestCase()
    {
        closeStore();
        QVERIFY(mStandin->stop());
    }

    // The app's self-update finds the stand-in's download site by the
    // addresses it hands out: the child programs' versions for the update
    // card, no newer release of the app itself.
    void updateManifestForTheApp()
    {
        // All three are set before the controller is built, so that the default options can pick
        // them up. The names are the same on both sides, so each value is passed through as it is.
        for (const char *name : {"TLM_UPDATE_MANIFEST_URL", "TLM_UPDATE_ALLOWED_HOSTS", "TLM_UPDATE_CA"})
            qputenv(name, mStandin->env(QLatin1String(name)).toUtf8());
        AppUpdateController updates(AppUpdateController::defaultOptions());
        QVERIFY(QCoro::waitFor(updates.checkForUpdate()));
        QCOMPARE(updates.manifest().value(QStringLiteral("child-windows")).version, QStringLiteral("3.9.0"));
        QCOMPARE(updates.manifest().value(QStringLiteral("child-android")).version, QStringLiteral("2.15.0"));
        QVERIFY(!updates.availableAppUpdate());
    }

    void commandsComeBackAsTheDeviceStatus_data()
    {
        QTest::addColumn<CommandRow>("row");
        // The bonus and the end of the unlock belong together: 1800 seconds are the 30 minutes of
        // bonusMin, counted from the moment the rows are built.
        const QJsonObject unlockSoon{{"bonusMin", 30}, {"bonusDate", today()},
                                     {"unlockUntil", QDateTime::currentDateTimeUtc().addSecs(1800).toString(Qt::ISODate)}};
        QTest::newRow("lock") << CommandRow{kPc, "PUT", "/policy", {{"lockedNow", true}}, [](const DeviceStatus &s) {
            return s.locked && s.lockReason == QStringLiteral("parent");
        }};
        // Undoes the row before it, which left the PC locked. The reason must be gone as well, not
        // just the lock.
        QTest::newRow("unlock") << CommandRow{kPc, "PUT", "/policy", {{"lockedNow", false}}, [](const DeviceStatus &s) {
            return !s.locked && !s.lockReason;
        }};
        // The seeded phone has 20 of its 90 minutes left.
        QTest::newRow("add 30 minutes") << CommandRow{kPhone, "PUT", "/policy", unlockSoon, [](const DeviceStatus &s) {
            // 20 of 90 minutes left means 70 are used; with the bonus, 90 + 30 - 70 = 50.
            return s.remainingMin == 50 && !s.locked;
        }};
        QTest::newRow("ask for a permission")
            << CommandRow{kPhone, "POST", "/command", {{"type", "askPermission"}, {"target", "accessibility"}},
                          [](const DeviceStatus &s) { return s.permissions.value(QStringLiteral("accessibility")); }};
        // Passes only when no app at all is running, so minecraft has to be the last one on the
        // PC's list.
        QTest::newRow("close an app") << CommandRow{kPc, "POST", "/command", {{"type", "closeApp"}, {"target", "minecraft"}},
                                                    [](const DeviceStatus &s) { return s.runningApps.isEmpty(); }};
        // The same shutdown command shows differently by device: the phone stays connected but is
        // no longer in use, the TV reports its power as off, and the computer loses its
        // connection.
        QTest::newRow("screen off") << CommandRow{kPhone, "POST", "/command", {{"type", "shutdown"}},
                                                  [](const DeviceStatus &s) { return s.inUse == false && s.connected == true; }};
        QTest::newRow("turn the TV on") << CommandRow{kTv, "POST", "/command", {{"type", "powerOn"}},
                                                      [](const DeviceStatus &s) { return s.power == QStringLiteral("on"); }};
        // The row before switched the TV on, so "off" is a change this command has to cause.
        QTest::newRow("turn the TV off") << CommandRow{kTv, "POST", "/command", {{"type", "shutdown"}},
                                                       [](const DeviceStatus &s) { return s.power == QStringLiteral("off"); }};
        QTest::newRow("shut a computer down") << CommandRow{kPc, "POST", "/command", {{"type", "shutdown"}},
                                                            [](const DeviceStatus &s) { return s.connected == false; }};
        // The row before left the PC disconnected, so the connection seen here has to come from
        // this restart.
        QTest::newRow("restart a computer") << CommandRow{kPc, "POST", "/command", {{"type", "restart"}},
                                                          [](const DeviceStatus &s) { return s.connected == true; }};
    }

    void commandsComeBackAsTheDeviceStatus()
    {
        QFETCH(CommandRow, row);
        const Outcome outcome = row.method == "PUT" ? savePolicy(row.device, row.body)
                                                    : call("POST", "/v1/devices/" + row.device + row.tail, row.body);
        QVERIFY(!outcome.failed);
        // Both routes answer with exactly this object; an additional field would fail the
        // comparison.
        QCOMPARE(outcome.value->toObject(), (QJsonObject{{"ok", true}}));
        QVERIFY(heldStatusBecomes(row.device, row.reported));
        if (row.method == "POST" && row.body.value("type") != QLatin1String("askPermission")) {
            // The service keeps the command as the device's last one.
            const QJsonObject command = servedDevice(row.device).value(QLatin1String("command")).toObject();
            QCOMPARE(command.value(QLatin1String("type")), row.body.value(QLatin1String("type")));
            // Read without a further wait, so the store must already hold this command's id by the
            // time it holds the reported status.
            QCOMPARE(held(row.device)->status.lastCommandId, command.value(QLatin1String("id")).toString());
        }
    }

    void restartGoesOfflineThenComesBack()
    {
        // The two waits below must stay in this order: offline first, then back. The 300 ms
        // restart delay in kQuiet keeps the PC offline long enough for the polling to notice it.
        QVERIFY(!call("POST", "/v1/devices/" + kPc + "/command", QJsonObject{{"type", "restart"}}).failed);
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.connected == false; }));
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.connected == true; }));
    }

    void commandToAnUnknownDeviceIsNotFound()
    {
        const Outcome outcome = call("POST", QStringLiteral("/v1/devices/dev-nope/command"), QJsonObject{{"type", "shutdown"}});
        // Checked before the status is read, because a failure without a ServiceFailure leaves
        // error empty.
        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->status, 404);
    }

    void policySaveIsStoredAndComesBackAsStatus()
    {
        // The PC has used 45 minutes today.
        const Outcome outcome = savePolicy(kPc, {{"dailyLimitMin", 60}, {"lockedNow", false}});
        QVERIFY(!outcome.failed);
        // 60 - 45 = 15. The usage interval is 0 here, so the 45 used minutes stand still and the
        // sums in this test stay exact.
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.remainingMin == 15; }));
        QCOMPARE(servedDevice(kPc).value(QLatin1String("policy")).toObject().value(QLatin1String("dailyLimitMin")), 60);
        // Down to the time used: the limit locks the device.
        QVERIFY(!savePolicy(kPc, {{"dailyLimitMin", 30}}).failed);
        // 30 - 45 would be -15, but the remaining time stops at 0, and the lock names the limit as
        // its reason and not the parent.
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) {
            return s.remainingMin == 0 && s.locked && s.lockReason == QStringLiteral("dailyLimit");
        }));
        QVERIFY(!savePolicy(kPc, {{"dailyLimitMin", 120}}).failed);
        // 120 - 45 = 75, and raising the limit is enough to lift the lock it caused.
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.remainingMin == 75 && !s.locked; }));
    }

    // A stored policy goes back out as a device event: another parent app
    // of the family (here the store) shows it.
    void policySaveIsPushedBack()
    {
        QVERIFY(!savePolicy(kPhone, {{"dailyLimitMin", 75}}).failed);
        QVERIFY(QTest::qWaitFor([&] {
            const ChildDevice *device = held(kPhone);
            // savePolicy talks to the service directly and never writes to the store, so the 75
            // cannot come from the test's own side.
            return device && device->policy.dailyLimitMin == 75;
        }, 20000));
    }

    // The demo family shows the rules screens: an iPhone with two app
    // groups as Lan's second device, and a noInternet schedule on Minh's PC.
    void theDemoFamilyHasRulesToShow()
    {
        const QJsonObject iphone = servedDevice(QStringLiteral("dev-iphone-lan"));
        QCOMPARE(iphone.value("platform").toString(), QStringLiteral("ios"));
        QCOMPARE(iphone.value("childName").toString(), QStringLiteral("Lan"));
        QCOMPARE(iphone.value("status").toObject().value("iosGroups").toArray().size(), 2);
        QVERIFY(iphone.value("policy").toObject().value("ios").toObject().value("groups").isObject());
        bool homework = false;
        // One matching schedule among several is enough. With an empty list the flag stays false
        // and the check below fails.
        for (const QJsonValue &s : servedDevice(kPc).value("policy").toObject().value("schedules").toArray())
            homework |= s.toObject().value("action").toString() == QLatin1String("noInternet");
        QVERIFY(homework);
    }

    // Minh's PC has screenshots of yesterday (five-minute shots with a lunch
    // pause) with capture on, images behind the token, and lists the day.
    void theDemoPcHasScreenshots()
    {
        const ChildDevice *pc = held(kPc);
        QVERIFY(pc);
        QVERIFY(pc->policy.screenshots.enabled);
        ScreenshotApi api(*mClient);
        const QDate yesterday = QDate::currentDate().addDays(-1);
        const auto shots = QCoro::waitFor(api.fetchScreenshotsForDay(*pc, yesterday));
        // Shots five minutes apart have one gap fewer than shots: 49 span 48 gaps or 4 hours, 91
        // span 90 gaps or 7.5 hours. That makes 140 for the day.
        QCOMPARE(shots.size(), 49 + 91);
        // The list has to start with the day's earliest shot, at 08:00 local time.
        QCOMPARE(shots.first().takenAt, QDateTime(yesterday, QTime(8, 0)));
        const QByteArray image = QCoro::waitFor(api.fetchImage(screenshotImageUri(*pc, shots.first().id, false),
                                                               QCoro::waitFor(api.imageHeaders())));
        // These are the first four bytes of the PNG signature, so an error text sent in place of
        // the image would fail here. The escape ends after 89 because P is not a hex digit.
        QVERIFY(image.startsWith("\x89PNG"));
        const Outcome days = call("GET", QStringLiteral("/v1/devices/%1/days").arg(kPc));
        QVERIFY(days.value && !days.value->toObject().value("shots").toArray().isEmpty());
    }

    // Deleting all of the PC's screenshots leaves no day listed with any.
    void deletingThePcsScreenshotsClearsItsDays()
    {
        // Has to run after theDemoPcHasScreenshots, which needs the seeded shots.
        QVERIFY(!call("DELETE", QStringLiteral("/v1/devices/%1/screenshots").arg(kPc)).failed);
        QVERIFY(QTest::qWaitFor([&] {
            const Outcome days = call("GET", QStringLiteral("/v1/devices/%1/days").arg(kPc));
            // A failed request counts as not yet, so an empty list is accepted only from a real
            // answer.
            return days.value && days.value->toObject().value("shots").toArray().isEmpty();
        }, 20000));
    }

    void childrenSendRequestsAndAnswersRemoveThem_data()
    {
        QTest::addColumn<AnswerRow>("row");
        QTest::newRow("time approved, granted by the service") << AnswerRow{"time", true, false};
        // The answer approves but carries 0 minutes, so the policy must stay as it was, just as
        // after a refusal.
        QTest::newRow("time approved, granted by the app") << AnswerRow{"time", true, true};
        QTest::newRow("time refused") << AnswerRow{"time", false, false};
        QTest::newRow("internet approved, granted by the service") << AnswerRow{"internet", true, false};
    }

    void childrenSendRequestsAndAnswersRemoveThem()
    {
        QFETCH(AnswerRow, row);
        // The restart closes the store that init opened, so it has to be opened again before
        // requests can be received.
        QVERIFY(restartStandin(withLife("--request-interval-ms", 100)));
        QVERIFY(openStore());
        // New requests arrive as "request" events. Only a few wait at once:
        // refuse others until one of the kind wanted comes.
        std::optional<ChildRequest> asked;
        // Bounds the whole search and not a single round. Each round waits 150 ms, longer than the
        // 100 ms between requests, so there is time for a new one to arrive.
        QDeadlineTimer deadline(10000);
        while (!asked && !deadline.hasExpired()) {
            QTest::qWait(150);
            for (const ChildRequest &r : std::as_const(mStore->store().state().requests)) {
                // A request from a device the store does not hold is passed over, because the
                // device's policy is read below.
                if (r.kind == row.kind && held(r.deviceId))
                    asked = r;
            }
            if (!asked && !mStore->store().state().requests.isEmpty()) {
                const ChildRequest other = mStore->store().state().requests.last();
                QVERIFY(!call("POST", "/v1/requests/" + other.id, QJsonObject{{"approve", false}, {"minutes", other.minutes}, {"day", today()}}).failed);
                // The refusal went straight to the service, so the test takes the request out of
                // the store itself. If it stayed, it could be picked as the last one again, and a
                // second answer to it gets 404.
                mStore->store().removeRequest(other.id);
            }
        }
        QVERIFY(asked);
        // A copy, taken before the answer is sent: the store's own policy changes with the grant
        // and could not serve as the value to compare with.
        const DevicePolicy before = held(asked->deviceId)->policy;

        const Outcome outcome = call("POST", "/v1/requests/" + asked->id,
                                     QJsonObject{{"approve", row.approve},
                                                 {"minutes", row.grantedByTheApp ? 0 : asked->minutes},
                                                 {"day", today()}});
        QVERIFY(!outcome.failed);
        // Other requests may still be waiting, so only the answered id is looked for and the list
        // need not be empty.
        for (const QJsonValue &r : servedFamily().value(QLatin1String("pendingRequests")).toArray())
            QVERIFY(r.toObject().value(QLatin1String("id")).toString() != asked->id);
        // A second answer finds nothing to answer.
        const Outcome again = call("POST", "/v1/requests/" + asked->id, QJsonObject{{"approve", true}, {"minutes", 5}, {"day", today()}});
        QVERIFY(again.error);
        QCOMPARE(again.error->status, 404);

        // Only an approval that still carries minutes changes the policy. Of the four rows, the
        // first and the last do.
        const bool granted = row.approve && !row.grantedByTheApp;
        if (granted && row.kind == QLatin1String("time")) {
            QVERIFY(QTest::qWaitFor([&] {
                const ChildDevice *d = held(asked->deviceId);
                // The phone may already hold a bonus from an earlier test, so the sum is compared
                // with the one before the answer and not with a fixed number.
                return d->policy.bonusDate == today() && d->policy.bonusMin > before.bonusMin && d->policy.unlockUntil;
            }, 20000));
        } else if (granted) {
            QVERIFY(QTest::qWaitFor([&] { return held(asked->deviceId)->policy.internetOkUntil.has_value(); }, 20000));
        } else {
            // There is no event to wait for when nothing should change. The pause gives an
            // unwanted push time to arrive before the whole policy is compared.
            QTest::qWait(200);
            QCOMPARE(held(asked->deviceId)->policy, before);
        }
    }

    void aTvOfTheAccountIsAdded()
    {
        // Asks the service anew each time, so the same helper shows an entry before and after the
        // TV is added. An unknown id gives an empty object.
        const auto listed = [&](const QString &stId) {
            for (const QJsonValue &tv : call("GET", QStringLiteral("/v1/tv/st/tvs")).value->toObject().value("tvs").toArray()) {
                if (tv.toObject().value("id").toString() == stId)
                    return tv.toObject();
            }
            return QJsonObject{};
        };
        const QString consent = call("POST", QStringLiteral("/v1/tv/st/start")).value->toObject().value("url").toString();
        QVERIFY(consent.startsWith(mStandin->env(QStringLiteral("TLM_SERVICE_URL")) + "/"));
        // The seeded TV is already linked here, which needs this test to run before the one that
        // deletes it.
        QCOMPARE(listed("living").value("deviceId"), kTv);
        // An account TV without a deviceId is one the family has not added yet. Line by line
        // below, adding it must put the new device's id into this same list.
        QVERIFY(!listed("bedroom").contains("deviceId"));
        const Outcome added = call("POST", QStringLiteral("/v1/tv/st/tvs"),
                                   QJsonObject{{"stId", "bedroom"}, {"childName", "Minh"}, {"name", "Bedroom TV"},
                                               {"tz", "Asia/Ho_Chi_Minh"}, {"policy", QJsonObject{{"dailyLimitMin", 60}}}});
        const QString id = added.value->toObject().value("device").toObject().value("id").toString();
        QCOMPARE(listed("bedroom").value("deviceId"), id);
        QCOMPARE(servedDevice(id).value("childName"), "Minh");
        // It is played like every other device.
        QVERIFY(!call("POST", "/v1/devices/" + id + "/command", QJsonObject{{"type", "powerOn"}}).failed);
        // Read at once and without a wait, so the served family has to show the TV as on as soon
        // as the command is answered.
        QCOMPARE(servedDevice(id).value("status").toObject().value("power"), "on");
    }

    void deviceEditsAreStoredAndEchoed()
    {
        Outcome renamed = call("POST", "/v1/devices/" + kPc + "/name", QJsonObject{{"name", "Study PC"}});
        QVERIFY(!renamed.failed);
        QCOMPARE(renamed.value->toObject().value("device").toObject().value("name"), "Study PC");
        // The move has to come before the child is renamed: the TV is then one of Lan's devices
        // and takes the new name too, which is checked below.
        Outcome moved = call("POST", "/v1/devices/" + kTv + "/move", QJsonObject{{"childName", "Lan"}});
        QCOMPARE(moved.value->toObject().value("device").toObject().value("childName"), "Lan");
        // The call names one device but renames its child, so the answer lists every device of
        // that child.
        Outcome child = call("POST", "/v1/devices/" + kPhone + "/child-name", QJsonObject{{"name", "Lan Anh"}});
        // Lan's phone and iPhone, and the TV just moved to her.
        QCOMPARE(child.value->toObject().value("devices").toArray().size(), 3);
        Outcome code = call("POST", QStringLiteral("/v1/pairing"), QJsonObject{{"childName", "Bao"}, {"policy", QJsonObject{}}});
        QVERIFY(code.value->toObject().value("code").toString().size() == 8);
        QVERIFY(QDateTime::fromString(code.value->toObject().value("expiresAt").toString(), Qt::ISODate) > QDateTime::currentDateTime());

        QCOMPARE(servedDevice(kPc).value("name"), "Study PC");
        QCOMPARE(servedDevice(kTv).value("childName"), "Lan Anh");
        QCOMPARE(servedDevice(kPhone).value("childName"), "Lan Anh");

        // A removal goes out as "removed": the app's store drops the device.
        QVERIFY(!call("DELETE", "/v1/devices/" + kTv).failed);
        // Both parts count: the device has left the list, and its id is remembered among the
        // removed ones. Tests after this one have no such TV to work with.
        QVERIFY(QTest::qWaitFor([&] { return !held(kTv) && mStore->store().state().removedDeviceIds.contains(kTv); }, 20000));
        QVERIFY(servedDevice(kTv).isEmpty());
    }

    void membersInvitationsAndPinAreStored()
    {
        // Taken before the first change. The invitation and the new member name must each add one,
        // and more is accepted because other changes may be counted as well.
        const int changes = mStore->store().state().familyChangeCount;
        const Outcome invite = call("POST", QStringLiteral("/v1/family/invites"),
                                    QJsonObject{{"role", "view"}, {"email", "grandma@example.com"}});
        QVERIFY(!invite.failed);
        QCOMPARE(invite.value->toObject().value("code").toString().size(), 8);
        QCOMPARE(invite.value->toObject().value("hasAccount"), false);
        QVERIFY(!call("PUT", QStringLiteral("/v1/family/members/parent-1"), QJsonObject{{"name", "Mum"}}).failed);
        // Each change goes out as "members": the app counts it and reloads.
        QVERIFY(QTest::qWaitFor([&] { return mStore->store().state().familyChangeCount >= changes + 2; }, 20000));

        QJsonObject members = call("GET", QStringLiteral("/v1/family/members")).value->toObject();
        QCOMPARE(members.value("members").toArray().first().toObject().value("name"), "Mum");
        // The demo family's own waiting invitation, then the new one.
        const QJsonArray pending = members.value("pending").toArray();
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.last().toObject().value("email"), "grandma@example.com");
        QVERIFY(!call("DELETE", "/v1/family/invites/" + pending.last().toObject().value("id").toString()).failed);
        members = call("GET", QStringLiteral("/v1/family/members")).value->toObject();
        // Withdrawing the new invitation leaves the family's own one, so 2 becomes 1.
        QCOMPARE(members.value("pending").toArray().size(), 1);
        // The owner stays.
        QCOMPARE(call("DELETE", QStringLiteral("/v1/family/members/parent-1")).error->status, 409);

        const QJsonObject pin{{"hash", "h"}, {"salt", "s"}, {"at", "2026-12-31T08:00:00Z"}};
        QVERIFY(!call("PUT", QStringLiteral("/v1/me/pin"), pin).failed);
        // The stored object comes back field for field, and nothing may be added to it.
        QCOMPARE(call("GET", QStringLiteral("/v1/me/pin")).value->toObject().value("pin").toObject(), pin);
    }

    void quickActionsAreAnswered()
    {
        QCOMPARE(call("POST", "/v1/devices/" + kPhone + "/ring").value->toObject().value("online"), true);
        const QJsonObject removal = call("POST", "/v1/devices/" + kPc + "/uninstall-code").value->toObject();
        QCOMPARE(removal.value("code").toString().size(), 8);
        QVERIFY(QDateTime::fromString(removal.value("validUntil").toString(), Qt::ISODate) > QDateTime::currentDateTime());
        // Read before the locate call, so that only a newer position passes. If none is held yet,
        // this is an invalid time, which sorts before any valid one.
        const QDateTime before = mStore->store().state().deviceLocations.value(kPhone).at;
        const QJsonObject locate = call("POST", "/v1/devices/" + kPhone + "/locate").value->toObject();
        QVERIFY(locate.value("requestedAt").isString());
        // The fresh position comes as a "location" event.
        QVERIFY(QTest::qWaitFor([&] { return mStore->store().state().deviceLocations.value(kPhone).at > before; }, 20000));
    }

    void restartKeepsTheFamilyAsTheParentLeftIt()
    {
        QVERIFY(!call("POST", "/v1/devices/" + kPhone + "/name", QJsonObject{{"name", "Lan's new phone"}}).failed);
        QVERIFY(!savePolicy(kPhone, {{"lockedNow", true}}).failed);
        QVERIFY(heldStatusBecomes(kPhone, [](const DeviceStatus &s) { return s.locked; }));
        // Taken only after the lock has come back as status, so the snapshot holds the finished
        // change and not a state halfway through it.
        const QJsonObject left = servedFamily();

        QVERIFY(restartStandin(kQuiet));
        QVERIFY(openStore());
        // Compares everything that is served, status included. It can hold only because kQuiet
        // switches off the usage, battery and request changes that would alter the family after
        // the restart.
        QCOMPARE(servedFamily(), left);
        const ChildDevice *phone = held(kPhone);
        QVERIFY(phone);
        QCOMPARE(phone->name, QStringLiteral("Lan's new phone"));
        QVERIFY(phone->policy.lockedNow && phone->status.locked);

        // The family and the CA's key are the user's only.
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        // The mask takes away the bits that are allowed, and whatever is left fails the check: any
        // group or other right, or an execute bit. The user bits are allowed because Qt reports
        // the current user's rights next to the owner's.
        QCOMPARE(QFile::permissions(QDir(stateDir()).filePath("state.json")) & ~(owner | QFile::ReadUser | QFile::WriteUser), QFile::Permissions());
        QCOMPARE(QFile::permissions(stateDir()) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    }

    void aSecondStandinOnTheSameFolderIsRefused()
    {
        // However long the first one has been running.
        QFile lock(QDir(stateDir()).filePath(QStringLiteral("lock")));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        // Makes the lock file look an hour old. A second process that judged the lock by the
        // file's age would take it for abandoned and start.
        QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        lock.close();
        StandinProcess second(stateDir());
        QVERIFY(!second.start(kQuiet));
        // The start must fail for this reason, and not because of some other error.
        QVERIFY(second.errorText().contains(QStringLiteral("another stand-in")));
    }

    void aPairingCodeIsEnteredOnANewPhone()
    {
        // kQuiet sets the link delay to 0, and this later value replaces it, so that the code is
        // entered 200 ms on.
        QVERIFY(restartStandin(withLife("--link-delay-ms", 200)));
        QVERIFY(openStore());
        const QJsonObject policy{{"dailyLimitMin", 45}, {"lockedNow", false}};
        QVERIFY(!call("POST", QStringLiteral("/v1/pairing"), QJsonObject{{"childName", "Bao"}, {"policy", policy}}).failed);
        // The new device arrives as a "device" event with the code's rules.
        const auto linked = [&]() -> const ChildDevice * {
            for (const ChildDevice &d : mStore->store().state().devices) {
                if (d.childName == QLatin1String("Bao"))
                    return &d;
            }
            return nullptr;
        };
        // Nothing is used on a new device, so the whole limit of 45 is left. Waiting for that
        // number covers the device's first status as well as its arrival.
        QVERIFY(QTest::qWaitFor([&] { return linked() && linked()->status.remainingMin == 45; }, 20000));
        QCOMPARE(linked()->policy.dailyLimitMin, 45);
        QVERIFY(!servedDevice(linked()->id).isEmpty());
    }

    // Minh calls the home group now and then: the ring reaches the parent,
    // and a parent who joins is let in with Minh in the call.
    void minhRingsTheHomeGroup()
    {
        qputenv("TLM_STANDIN_RING_MS", "2000");
        const bool started = restartStandin(kQuiet);
        // The started process has its own copy of the environment by now. This comes before the
        // check of started because a failing QVERIFY leaves the function, and later restarts would
        // then ring too.
        qunsetenv("TLM_STANDIN_RING_MS");
        QVERIFY(started);
        QVERIFY(openStore());
        std::optional<GroupCallEvent> ring;
        QObject::connect(&mStore->channel(), &FamilyRealtimeChannel::groupCall, &mStore->channel(),
                         [&](const GroupCallEvent &event) {
                             // Keeps the first ring only, so a later one cannot change the call id
                             // while the test joins.
                             if (event.op == QLatin1String("ring") && !ring)
                                 ring = event;
                         });
        QVERIFY(QTest::qWaitFor([&] { return ring.has_value(); }, 20000));
        QCOMPARE(ring->groupId, QStringLiteral("grp-home"));
        QCOMPARE(ring->by, QStringLiteral("Minh"));
        QVERIFY(ring->video);
        // Both are optional, and the id is used to build the path below.
        QVERIFY(ring->callId && ring->at);
        const Outcome joined = call("POST", QStringLiteral("/v1/groups/grp-home/call/%1/join").arg(*ring->callId));
        QVERIFY(!joined.failed);
        QCOMPARE(joined.value->toObject().value("callId").toString(), *ring->callId);
        QVERIFY(!joined.value->toObject().value("token").toString().isEmpty());
    }

    // The week chart's today and the status card's "used" come from one
    // count: today's report holds the status's minutes, and no hour after now.
    void todaysReportAgreesWithTheStatus()
    {
        QVERIFY(restartStandin(kQuiet + QStringList{"--usage-interval-ms", "100"}));
        QVERIFY(openStore());
        // Unlocked and with a limit of 600, so that neither a lock nor the limit stops the count
        // while it has to rise.
        QVERIFY(!savePolicy(kPc, {{"lockedNow", false}, {"dailyLimitMin", 600}}).failed);
        const int before = held(kPc)->status.todayMin.value_or(0);
        // A status without a count compares as less than any number, so it reads as not yet.
        QVERIFY(heldStatusBecomes(kPc, [&](const DeviceStatus &s) { return s.todayMin >= before + 2; }));
        // Locked, the count stands still while the report catches up.
        QVERIFY(!savePolicy(kPc, {{"lockedNow", true}}).failed);
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.locked; }));
        const auto report = [&]() -> QJsonObject {
            // The one date fills both places marked %2, so the range is a single day and its
            // report is the first entry.
            const Outcome days = call("GET", QStringLiteral("/v1/devices/%1/usage?from=%2&to=%2").arg(kPc, today()));
            return days.value ? days.value->toArray().first().toObject() : QJsonObject{};
        };
        QVERIFY(QTest::qWaitFor([&] {
            // The fallback -1 matters: a failed report reads as 0, and a missing count must not be
            // taken as equal to it.
            return report().value("totalMin").toInt() == held(kPc)->status.todayMin.value_or(-1);
        }, 20000));
        const QJsonArray hours = report().value("hourMin").toArray();
        // Starts at the hour after the current one: at 14:20 the first hour checked is 15. In the
        // last hour of the day there is nothing to check.
        for (int h = QTime::currentTime().hour() + 1; h < hours.size(); ++h)
            QCOMPARE(hours.at(h).toInt(), 0);
    }

    void theFamilyLives()
    {
        QVERIFY(restartStandin(kQuiet + QStringList{"--usage-interval-ms", "100", "--battery-interval-ms", "100"}));
        QVERIFY(openStore());
        QVERIFY(!savePolicy(kPc, {{"lockedNow", false}, {"dailyLimitMin", 600}}).failed);
        QVERIFY(!savePolicy(kPhone, {{"lockedNow", true}}).failed);
        // Both lock states must have arrived before the counts below are read. Otherwise the phone
        // could still gain a minute after its starting value was taken.
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return !s.locked; }));
        QVERIFY(heldStatusBecomes(kPhone, [](const DeviceStatus &s) { return s.locked; }));
        const int pcBefore = held(kPc)->status.todayMin.value_or(0);
        const int phoneBefore = held(kPhone)->status.todayMin.value_or(0);
        const std::optional<int> battery = mStore->store().state().deviceLocations.value(kPhone).batteryPercent;

        // An unlocked computer that is on uses time; a locked phone does not.
        QVERIFY(heldStatusBecomes(kPc, [&](const DeviceStatus &s) { return s.todayMin >= pcBefore + 3; }));
        // The wait for three more minutes on the PC comes first on purpose: in that time an
        // unlocked phone would have counted too, so an unchanged number means something.
        QCOMPARE(held(kPhone)->status.todayMin.value_or(0), phoneBefore);
        QVERIFY(QTest::qWaitFor([&] { return mStore->store().state().deviceLocations.value(kPhone).batteryPercent != battery; }, 20000));
    }

    // A computer that is shut down ends the session it carried and refuses
    // camera, remote control, files and calls as a device that is off: an
    // "error" frame with code 409 for each start.
    void aShutDownComputerRefusesSessions()
    {
        // A stand-in of its own: no restart of this run is still booting.
        QVERIFY(restartStandin(kQuiet));
        QVERIFY(openStore());
        QList<LiveSessionEvent> events;
        QObject::connect(&mStore->channel(), &FamilyRealtimeChannel::liveSession, &mStore->channel(),
                         [&](const LiveSessionEvent &event) { events.append(event); });
        // An empty kind asks for remote control. A call also has to say whether it is with video,
        // so that field is set for this kind alone.
        const auto start = [&](const std::optional<QString> &kind) {
            OutgoingLiveFrame frame{.op = QStringLiteral("start"), .deviceId = kPc, .kind = kind};
            if (kind == QLatin1String("call"))
                frame.video = true;
            QCoro::waitFor(sendLiveFrame(mStore->channel(), mStore->store(), frame));
        };
        // Waits for an event with this op and kind from the PC and returns a copy. After 20
        // seconds it returns an empty event, whose missing sid or code fails the caller's check.
        // The search runs again after the wait because the list can grow and move in between.
        const auto answered = [&](const QString &op, const std::optional<QString> &kind) {
            const auto found = [&] {
                return std::find_if(events.cbegin(), events.cend(), [&](const LiveSessionEvent &e) {
                    return e.op == op && e.deviceId == kPc && e.kind == kind;
                });
            };
            return QTest::qWaitFor([&] { return found() != events.cend(); }, 20000) ? *found() : LiveSessionEvent{};
        };

        start(QStringLiteral("files"));
        const LiveSessionEvent started = answered(QStringLiteral("started"), QStringLiteral("files"));
        QVERIFY2(started.sid, "the computer did not take a files session while on");

        QVERIFY(!call("POST", "/v1/devices/" + kPc + "/command", QJsonObject{{"type", "shutdown"}}).failed);
        // The starts below are sent only once the PC is known to be off; sent earlier, they could
        // still be accepted.
        QVERIFY(heldStatusBecomes(kPc, [](const DeviceStatus &s) { return s.connected == false; }));
        QVERIFY(QTest::qWaitFor([&] {
            return std::any_of(events.cbegin(), events.cend(), [&](const LiveSessionEvent &e) {
                // The end has to name the files session opened above and give the device as its
                // reason, so the end of another session does not count.
                return e.op == QLatin1String("end") && e.sid == started.sid && e.reason == QLatin1String("device");
            });
        }, 20000));

        for (const std::optional<QString> &kind : {std::optional<QString>(QStringLiteral("camera")), std::optional<QString>(),
                                                   std::optional<QString>(QStringLiteral("files")),
                                                   std::optional<QString>(QStringLiteral("call"))}) {
            // Without this, the "started" of the files session would still be in the list and fail
            // the check that nothing was started.
            events.clear();
            start(kind);
            const LiveSessionEvent refused = answered(QStringLiteral("error"), kind);
            QVERIFY2(refused.code == 409, qPrintable(QStringLiteral("kind %1 was not refused as offline").arg(kind.value_or("remote control"))));
            // A refusal must not follow a start that was accepted first, so the events up to the
            // error are searched as well.
            QVERIFY(std::none_of(events.cbegin(), events.cend(), [](const LiveSessionEvent &e) { return e.op == QLatin1String("started"); }));
        }
    }
};

// Runs with an event loop but without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestStandinService)
#include "tst_service.moc"
