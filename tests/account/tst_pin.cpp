// The parent PIN: hashing, format, lock-out across restarts, and the
// service copy against the family-service double.
#include "app/account/local_lock_controller.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/parent_pin_service.h"
#include "app/service/service_client.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/await_task.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QJsonObject>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Every settings key the tests read or write ends in this id, as in tlm.pinHash.acct-1, so
// changing it here means changing those literals too.
const QString kAccount = QStringLiteral("acct-1");

// Returns an engaged optional; serviceCopyIsReconciledOnLoad wraps it in a coroutine lambda as the
// client's token source.
std::optional<QString> noToken()
{
    return QStringLiteral("test-token");
}

} // namespace

// Drives LocalLockController over an in-memory settings store and a hand-moved clock. A restart is
// simulated by building another controller over the same store, so a value seen after restarted()
// must have been written and read back, not just held in memory.
class TestAccountPin : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryLockPreferences> mPrefs;
    // The time every controller sees. It moves only when a test assigns it, so lock-out ends and
    // remaining times can be compared exactly.
    QDateTime mNow;

    // The controller returned here has not loaded anything yet. Callers must run
    // loadLocalLockSettings first, and serviceRestart uses the gap to attach the PIN service.
    std::unique_ptr<LocalLockController> newController()
    {
        auto controller = std::make_unique<LocalLockController>(mPrefs, std::make_shared<FakeLocalAuthenticator>());
        // The lambda reads mNow on each call, so advancing it also moves time for controllers that
        // already exist.
        controller->setClock([this] { return mNow; });
        return controller;
    }
    // A new controller over the stored settings, as after a restart.
    std::unique_ptr<LocalLockController> restarted()
    {
        auto controller = newController();
        await(controller->loadLocalLockSettings(kAccount));
        return controller;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no PIN, count or lock-out
    // carries over between them.
    void init()
    {
        mPrefs = std::make_shared<MemoryLockPreferences>();
        mNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
    }

    // The salt enters the hash as text, never decoded: padding and url-safe characters count as
    // they stand, and a salt need not be valid Base64.
    void hashMatchesKnownVectors_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("hash");
        // Computed with Python: hashlib.sha256(("tlm-pin:" + salt + ":" + pin).encode()).hexdigest()
        QTest::newRow("zero salt") << "AAAAAAAAAAAAAAAAAAAAAA==" << "1234"
                                   << "418d011bea4e7b578983a95449948624198664d210f5e77ffc9820221ea7c52f";
        QTest::newRow("six digits") << "q83vEjRWeJq83vEjRWeJqw==" << "000000"
                                    << "f3b5efc34e202f66be5bf6731211c38df8c8a106622939790a288dc97b3f8a35";
        QTest::newRow("url-safe salt") << "_-_-_-_-_-_-_-_-_-_-_w==" << "98765"
                                       << "853034255e7c29b95e4b9f1324f17357db2e5a268a1b9af9e8681673564c7348";
        QTest::newRow("empty salt") << "" << "1234"
                                    << "c5abc1b580d91056ea23e01d46814095da3f0fd01e5847e69161ed073d20382f";
        QTest::newRow("utf-8 input") << "salt" << QString::fromUtf8("١٢٣٤")
                                     << "0108bfa19c4da36a3342b366cc30c7152778787c1af583990f6809aada376a63";
    }
    void hashMatchesKnownVectors()
    {
        QFETCH(QString, salt);
        QFETCH(QString, pin);
        QFETCH(QString, hash);
        QCOMPARE(hashParentPin(salt, pin), hash);
    }

    void pinFormat_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("valid");
        QTest::newRow("4 digits") << "1234" << true;
        QTest::newRow("5 digits") << "12345" << true;
        QTest::newRow("6 digits") << "123456" << true;
        QTest::newRow("3 digits") << "123" << false;
        QTest::newRow("7 digits") << "1234567" << false;
        QTest::newRow("letter") << "12a4" << false;
        QTest::newRow("leading blank") << " 1234" << false;
        QTest::newRow("trailing blank") << "1234 " << false;
        // A regular expression ending in $ would accept this one, since $ also matches before a
        // final newline.
        QTest::newRow("trailing newline") << "1234\n" << false;
        // Unicode-aware digit tests accept these characters, so this row holds the format to ASCII
        // 0-9. The hash itself takes them, as its utf-8 row shows.
        QTest::newRow("other script digits") << QString::fromUtf8("١٢٣٤") << false;
    }
    void pinFormat()
    {
        QFETCH(QString, pin);
        QFETCH(bool, valid);
        QCOMPARE(isValidPinFormat(pin), valid);
    }

    void newPinGetsFreshSaltAndStoredRecord()
    {
        auto controller = restarted();
        await(controller->setParentPin(QStringLiteral("2468")));
        const LocalLockState first = controller->state();
        // Sixteen bytes in padded Base64 give 24 characters: 15 bytes make 20, and the last byte
        // makes 4 more ending in "==".
        QCOMPARE(first.pinSalt->size(), 24);
        QVERIFY(first.pinSalt->endsWith(QLatin1Char('=')));
        QCOMPARE(*first.pinHash, hashParentPin(*first.pinSalt, QStringLiteral("2468")));
        // tagged() puts the stored type before the value, so these checks fail on a wrong type as
        // well as on a wrong value.
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.pinHash.acct-1")), QStringLiteral("String:") + *first.pinHash);
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.pinAt.acct-1")),
                 QStringLiteral("Int:%1").arg(mNow.toMSecsSinceEpoch()));
        // Setting a PIN also writes lock settings this test never touched: the lock switched on
        // and an idle time of 5 minutes.
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.lockEnabled.acct-1")), QStringLiteral("Bool:true"));
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.idleMin.acct-1")), QStringLiteral("Int:5"));
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.pinLockedUntil.acct-1")), QString());

        // The same PIN again must get another salt and therefore another hash, so equal PINs can't
        // be recognised from the stored record.
        await(controller->setParentPin(QStringLiteral("2468")));
        QVERIFY(controller->state().pinSalt != first.pinSalt);
        QVERIFY(controller->state().pinHash != first.pinHash);

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, await(controller->setParentPin(QStringLiteral("12"))));
        // After the refused PIN, the state in memory and a fresh load from the store must still
        // agree.
        QCOMPARE(controller->state().pinHash, restarted()->state().pinHash);
    }

    void lockOutSurvivesRestart()
    {
        auto controller = restarted();
        await(controller->setParentPin(QStringLiteral("1357")));
        // Each entry is made in its own controller and the count read in another, so the count has
        // to be saved on every wrong entry.
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(toString(await(restarted()->checkParentPin(QStringLiteral("0000")))), toString(PinCheck::wrong));
            QCOMPARE(restarted()->state().pinFails, i);
        }
        // The fifth wrong entry, in yet another run, locks for 5 minutes.
        QCOMPARE(toString(await(restarted()->checkParentPin(QStringLiteral("0000")))), toString(PinCheck::locked));
        auto after = restarted();
        QCOMPARE(after->state().pinFails, 5);
        // Exactly 5 minutes remain because the clock has not moved since the fifth entry.
        QVERIFY(after->pinLockoutRemaining() == std::optional<std::chrono::milliseconds>(5min));
        // Even the right PIN is refused during the lock-out, and not counted.
        mNow = mNow.addSecs(4 * 60 + 59);
        QCOMPARE(toString(await(restarted()->checkParentPin(QStringLiteral("1357")))), toString(PinCheck::locked));
        // 299 of the 300 seconds have passed; the one second left rounds up to a whole minute.
        QCOMPARE(lockoutMinutes(*restarted()->pinLockoutRemaining()), 1);
        QCOMPARE(restarted()->state().pinFails, 5);
        // After the lock-out the count goes on: the sixth wrong entry is wrong.
        mNow = mNow.addSecs(1);
        QCOMPARE(toString(await(restarted()->checkParentPin(QStringLiteral("0000")))), toString(PinCheck::wrong));
        QCOMPARE(toString(await(restarted()->checkParentPin(QStringLiteral("1357")))), toString(PinCheck::ok));
        QCOMPARE(restarted()->state().pinFails, 0);
        // A right entry stores a zero count instead of removing the key.
        QCOMPARE(mPrefs->tagged(QStringLiteral("tlm.pinFails.acct-1")), QStringLiteral("Int:0"));
    }

    // Every fifth wrong entry locks. The length doubles from 5 to 10, 20 and 40 minutes; the next
    // doubling would be 80, but it is capped at 60.
    void lockOutLengthsGrow_data()
    {
        QTest::addColumn<int>("failsBefore");
        QTest::addColumn<int>("minutes");
        QTest::newRow("5th wrong entry") << 4 << 5;
        QTest::newRow("10th") << 9 << 10;
        QTest::newRow("15th") << 14 << 20;
        QTest::newRow("20th") << 19 << 40;
        QTest::newRow("25th") << 24 << 60;
        QTest::newRow("50th stays at an hour") << 49 << 60;
    }
    void lockOutLengthsGrow()
    {
        QFETCH(int, failsBefore);
        QFETCH(int, minutes);
        auto controller = restarted();
        await(controller->setParentPin(QStringLiteral("1357")));
        // Writes the count straight to the store instead of making up to 49 entries and waiting
        // out their lock-outs. The controller must then be rebuilt, because the old one loaded its
        // state earlier.
        mPrefs->setInt(QStringLiteral("tlm.pinFails.acct-1"), failsBefore);
        controller = restarted();
        QCOMPARE(toString(await(controller->checkParentPin(QStringLiteral("9999")))), toString(PinCheck::locked));
        QCOMPARE(controller->pinLockoutRemaining()->count(), qint64(minutes) * 60000);
    }

    // The result is kept within 1 to 600: no time left still reads as 1 minute, and 20 hours,
    // which is 1200 minutes, reads as 600.
    void lockoutMinutesRoundUp()
    {
        QCOMPARE(lockoutMinutes(30s), 1);
        QCOMPARE(lockoutMinutes(61s), 2);
        QCOMPARE(lockoutMinutes(0s), 1);
        QCOMPARE(lockoutMinutes(std::chrono::hours(20)), 600);
    }

    void refusedWriteReachesCaller()
    {
        auto controller = restarted();
        // Set only after the load, so the write made by setParentPin is the one that fails. The
        // error must come out through await, not be swallowed.
        mPrefs->refuseWrites = true;
        QVERIFY_THROWS_EXCEPTION(PreferencesWriteError, await(controller->setParentPin(QStringLiteral("1234"))));
    }

    void removeKeepsLockSettings()
    {
        auto controller = restarted();
        await(controller->setParentPin(QStringLiteral("1234")));
        await(controller->setAutoLockMinutes(10));
        await(controller->setLockOnLeave(false));
        await(controller->removeParentPin());
        const LocalLockState state = restarted()->state();
        QVERIFY(!state.hasPin());
        QVERIFY(!state.pinSalt && !state.pinAt);
        // The idle time is counted in seconds here, so the 10 minutes set above read back as 600.
        QCOMPARE(state.idleTime.count(), 600);
        QVERIFY(!state.lockOnLeave);
        QVERIFY(!mPrefs->values.contains(QStringLiteral("tlm.pinHash.acct-1")));
    }

    // The service copy, through the real client against the HTTPS double.
    void serviceCopyIsReconciledOnLoad()
    {
        FamilyTlsFixture tls;
        QVERIFY2(tls.isValid(), qPrintable(tls.errorText()));
        FamilyServiceDouble service(tls.serverConfiguration());
        QVERIFY(service.listen());
        // The client learns the double's address and certificate file through the environment, so
        // both are set before it is created.
        qputenv("TLM_SERVICE_URL", service.baseUrl().toUtf8());
        qputenv("TLM_SERVICE_CA", tls.caPemPath().toUtf8());
        auto client = std::make_shared<ServiceClient>([]() -> QCoro::Task<std::optional<QString>> { co_return noToken(); });
        auto pinService = std::make_shared<ParentPinService>(client);
        // Like restarted(), but the PIN service is attached before the load, since reconciling
        // happens during the load.
        auto serviceRestart = [&] {
            auto controller = newController();
            controller->setPinService(pinService);
            await(controller->loadLocalLockSettings(kAccount));
            return controller;
        };
        // A month before mNow, so a PIN set locally in this test is newer than this copy. It is
        // the same moment as the "at" text below.
        const QDateTime remoteAt(QDate(2026, 2, 1), QTime(8, 0), Qt::UTC);
        const QJsonObject remotePin{{"hash", hashParentPin("c2FsdHNhbHRzYWx0c2FsdA==", "8642")},
                                    {"salt", "c2FsdHNhbHRzYWx0c2FsdA=="},
                                    {"at", "2026-02-01T08:00:00Z"}};

        // No local PIN: the service copy is taken, whatever its time.
        service.route("GET", "/v1/me/pin", FamilyReply::json(QJsonObject{{"pin", remotePin}}));
        auto controller = serviceRestart();
        QCOMPARE(controller->state().pinAt, std::optional<QDateTime>(remoteAt));
        QCOMPARE(toString(await(controller->checkParentPin("8642"))), toString(PinCheck::ok));

        // Equal times: nothing is sent.
        service.clearRequests();
        serviceRestart();
        // The single request is the GET made by the load; a second one would mean the copy was
        // sent back.
        QCOMPARE(service.requests().size(), 1);

        // A local PIN and no service copy: the local one is pushed.
        await(controller->setParentPin("1111"));
        service.route("GET", "/v1/me/pin", FamilyReply::json(QJsonObject{{"pin", QJsonValue()}}));
        // Cleared after setParentPin, so only the requests of the following load are counted: the
        // GET, then the PUT.
        service.clearRequests();
        controller = serviceRestart();
        QCOMPARE(service.requests().size(), 2);
        const FamilyRequest put = service.lastRequest();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.json().toObject().value("hash").toString(), *controller->state().pinHash);
        QVERIFY(put.json().toObject().value("at").toString().endsWith(QLatin1Char('Z')));

        // A newer service copy with another hash clears the count and lock-out.
        for (int i = 0; i < 5; ++i)
            await(controller->checkParentPin("0000"));
        QVERIFY(controller->pinLockoutRemaining());
        QJsonObject newer = remotePin;
        // The local PIN was stamped with mNow, so one day later makes the service copy win. The
        // conversion to UTC makes the ISO text end in Z.
        newer["at"] = mNow.addDays(1).toUTC().toString(Qt::ISODate);
        service.route("GET", "/v1/me/pin", FamilyReply::json(QJsonObject{{"pin", newer}}));
        controller = serviceRestart();
        QCOMPARE(controller->state().pinFails, 0);
        QVERIFY(!controller->pinLockoutRemaining());
        QCOMPARE(toString(await(controller->checkParentPin("8642"))), toString(PinCheck::ok));

        // A malformed reply or a failing service keeps what is saved.
        service.route("GET", "/v1/me/pin", FamilyReply::json(QJsonObject{{"pin", QJsonObject{{"hash", 5}}}}));
        QCOMPARE(serviceRestart()->state().pinHash, controller->state().pinHash);
        service.route("GET", "/v1/me/pin", FamilyReply::error(500, "down"));
        QCOMPARE(serviceRestart()->state().pinHash, controller->state().pinHash);

        // Removal goes to the service; offline it still removes locally.
        service.route("DELETE", "/v1/me/pin", FamilyReply::empty());
        await(controller->removeParentPin());
        QCOMPARE(service.lastRequest().method, QByteArray("DELETE"));
        await(controller->setParentPin("2222"));
        service.refuseConnections();
        await(controller->removeParentPin());
        // restarted() attaches no PIN service, so this sees only what the local store holds after
        // the offline removal.
        QVERIFY(!restarted()->state().hasPin());
    }
};

// Runs the tests under a QCoreApplication, which gives the network code an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestAccountPin)
#include "tst_pin.moc"
