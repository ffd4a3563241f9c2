/*
 * Checks the family store, and the session and realtime channel that fill it, against a test
 * service. Some tests build a bare FamilyStore, call its mutators and read state() back; others
 * take a session from the shared fixture, load or push through it, and compare the store with what
 * the service was told to answer. The fixture lives for the whole run and is reset before each
 * test, so a test must change routes or family data before the load that should see them. Loads
 * are awaited with QCoro::waitFor, while effects that arrive by themselves are polled with the
 * QTRY macros.
 */
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/live_frame_sender.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"
#include "tests/service/realtime_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/family/reply_hold.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Sets id and name alone; everything else keeps the ChildDevice defaults, so two devices made with
// the same id differ only by name.
ChildDevice device(const QString &id, const QString &name = {})
{
    ChildDevice d;
    d.id = id;
    d.name = name;
    return d;
}

// Keeps the store's own order, so comparing the result with a list checks the order of the devices
// as well as which ones are there.
QStringList deviceIds(const FamilyStore &store)
{
    QStringList ids;
    for (const ChildDevice &d : store.state().devices)
        ids << d.id;
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() once at the
// start and init() before each test. Because the class is declared in a .cpp file, its moc output
// has to be included at the end.
class TestStore : public QObject {
    Q_OBJECT
private:
    // Built in initTestCase() instead of a constructor, so that a failed setup can be reported
    // through QVERIFY2. Sessions made from it are locals of a test and are gone before the next
    // reset.
    std::unique_ptr<RealtimeFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        // When this check fails, Qt Test runs none of the test functions, so no test meets an
        // unusable fixture.
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }

    // Also undoes what a test left behind when a failed check made it return early, such as the
    // shifted clock in refreshReconnectsAStaleSocket().
    void init()
    {
        fx->resetService();
        fx->notifications = 0;
        fx->clockOffsetMs = 0;
    }

    void initialValues()
    {
        FamilyStore store;
        FamilyRealtimeChannel channel(*fx->client);
        QVERIFY(store.state().role == MemberRole::owner);
        // A new store counts as loading before any load was asked for; the empty lists checked
        // below therefore don't yet mean an empty family.
        QVERIFY(store.state().loading);
        QCOMPARE(channel.retryDelaySeconds(), 10);
        QVERIFY(!channel.retryScheduled() && !channel.reconnectBusy() && !channel.ownSocket());
        QVERIFY(store.state().devices.isEmpty() && store.state().requests.isEmpty() && store.state().deviceLocations.isEmpty());
        QVERIFY(qAbs(channel.lastOwnMessageAt().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // The third call reuses "a", so the list stays a, b, c while the first entry takes the new
    // name. Four calls give four notifications: a replacement is announced just as an addition is.
    void upsertReplacesInPlaceOrAppends()
    {
        FamilyStore store;
        int notified = 0;
        QObject::connect(&store, &FamilyStore::changed, [&] { ++notified; });
        store.upsertDevice(device("a"));
        store.upsertDevice(device("b"));
        store.upsertDevice(device("a", "renamed"));
        store.upsertDevice(device("c"));
        QCOMPARE(deviceIds(store), (QStringList{"a", "b", "c"}));
        QCOMPARE(store.state().devices.first().name, QStringLiteral("renamed"));
        QCOMPARE(notified, 4);
    }

    void observersChangedDuringNotify()
    {
        FamilyStore store;
        QStringList calls;
        QMetaObject::Connection second;
        // "second" is captured by reference because it is assigned only after this connection is
        // made. Slots run in the order they were connected, so this one runs before the one it
        // disconnects.
        QObject::connect(&store, &FamilyStore::changed, [&] {
            calls << "first";
            QObject::disconnect(second); // removed mid-pass: not called any more
            // first called by the next pass
            QObject::connect(&store, &FamilyStore::changed, [&] { calls << "late"; });
        });
        second = QObject::connect(&store, &FamilyStore::changed, [&] { calls << "second"; });
        store.tick();
        QCOMPARE(calls, QStringList{"first"});
        calls.clear();
        store.tick();
        // The pass before left one "late" observer, and this pass connects another that has to
        // wait for its turn, so the calls are now "first" and "late".
        QCOMPARE(calls.first(), QStringLiteral("first"));
        QVERIFY(calls.contains("late") && !calls.contains("second"));
    }

    // Passing a context object ties the connection to that object's life. Once it is destroyed the
    // store has no observer left, even before the next tick, and the second tick leaves the count
    // at 1.
    void contextObserverLeavesWithItsContext()
    {
        FamilyStore store;
        QVERIFY(!store.hasObservers());
        auto context = std::make_unique<QObject>();
        int calls = 0;
        QObject::connect(&store, &FamilyStore::changed, context.get(), [&] { ++calls; });
        QVERIFY(store.hasObservers());
        store.tick();
        context.reset();
        QVERIFY(!store.hasObservers());
        store.tick();
        QCOMPARE(calls, 1);
    }

    void loadFamilyFillsTheStore()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        QVERIFY(!session->store().state().loading);
        QVERIFY(!session->store().state().loadError);
        QCOMPARE(session->store().state().ownFamilyId, std::optional<QString>("fam-nguyen"));
        QCOMPARE(deviceIds(session->store()), (QStringList{"dev-pc-minh", "dev-phone-lan", "dev-tv-living"}));
        QCOMPARE(session->store().state().requests.size(), 1);
        QCOMPARE(session->store().state().requests.first().id, QStringLiteral("req-1"));
        // A lower bound only, because connecting starts more than the family load, as the
        // invitations request at the end shows.
        QVERIFY(fx->notifications >= 1);
        const auto query = fx->service->realtime().socketQueries().last();
        QCOMPARE(query.queryItemValue("token"), QStringLiteral("tok-1"));
        QCOMPARE(query.queryItemValue("caps"), QStringLiteral("installedSig"));
        // The own family's socket is opened without a "family" item in its query; it carries just
        // the token and caps values checked above.
        QVERIFY(!query.hasQueryItem("family"));
        // The invitations load follows the family load.
        QTRY_VERIFY(std::any_of(fx->service->requests().cbegin(), fx->service->requests().cend(),
                                [](const FamilyRequest &r) { return r.path == "/v1/family/invitations"; }));
    }

    void removedDevicesStayOutOfLoads()
    {
        auto session = fx->makeSession();
        // The store is still empty here, yet the id is remembered, and the later load honours it.
        // applyDeviceRemoved() differs: listsAreBounded() shows that it records nothing for an
        // unknown id.
        session->store().removeDevice("dev-phone-lan");
        QJsonObject located = fx->service->state().device("dev-phone-lan");
        located.insert("location", QJsonObject{{"lat", 10.5}, {"lon", 106.7}});
        // The service still lists the device and now gives it a location. Without that location,
        // the last check would pass even if removed devices were not filtered out of the
        // locations.
        fx->service->state().setDevice(located);
        QCoro::waitFor(session->family().loadFamily());
        QCOMPARE(deviceIds(session->store()), (QStringList{"dev-pc-minh", "dev-tv-living"}));
        QVERIFY(!session->store().state().deviceLocations.contains("dev-phone-lan"));
    }

    void devicesKeyedById()
    {
        // The reply may also key its devices by id instead of listing them.
        fx->service->state().family.insert(
            "devices", QJsonObject{{"d1", QJsonObject{{"name", "PC"}}}, {"d2", QJsonObject{{"platform", "android"}}}});
        // Neither entry has an "id" of its own, so the ids can only come from the keys.
        // QJsonObject keeps its keys sorted, which gives the order d1, d2.
        auto session = fx->makeSession();
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(!session->store().state().loadError);
        QCOMPARE(deviceIds(session->store()), (QStringList{"d1", "d2"}));
        QCOMPARE(session->store().state().devices.first().name, QStringLiteral("PC"));
    }

    void loadWritesFieldsInOrderUntilAFailure()
    {
        // "devices" holds an entry whose "name" is a number: every field before
        // the devices is written, the devices and requests keep their values.
        QJsonObject family = fx->service->state().family;
        family.insert("role", "view");
        family.insert("perms", QJsonArray{"calls", "shots"});
        family.insert("shared", QJsonArray{QJsonObject{{"familyId", "fam-b"}, {"ownerEmail", "b@example.test"}}});
        family.insert("mapTiles", "https://tiles.example.test/{z}/{x}/{y}.png");
        family.insert("smartThings", QJsonObject{{"available", true}, {"linked", true}, {"lost", false}});
        QJsonArray devices = family.value("devices").toArray();
        QJsonObject first = devices.at(0).toObject();
        first.insert("location", QJsonObject{{"lat", 1.0}, {"lon", 2.0}});
        devices.replace(0, first);
        // The bad entry is placed last, after devices that parse well, so the checks below also
        // show that a list is not applied in part.
        devices.append(QJsonObject{{"id", "dev-bad"}, {"name", 42}});
        family.insert("devices", devices);
        fx->service->state().family = family;

        auto session = fx->makeSession();
        // This device should outlive the failed load, which proves that the old list was left
        // alone. The notification counter is cleared after this call so that only the load is
        // counted.
        session->store().replaceDevices({device("kept")});
        fx->notifications = 0;
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(session->store().state().role == MemberRole::view);
        QCOMPARE(session->store().state().permissions, (std::optional<std::set<QString>>{{"calls", "shots"}}));
        QCOMPARE(session->store().state().ownFamilyId, std::optional<QString>("fam-nguyen"));
        QCOMPARE(session->store().state().memberships.size(), 1);
        QCOMPARE(session->store().state().mapTiles, std::optional<QString>("https://tiles.example.test/{z}/{x}/{y}.png"));
        QVERIFY(session->store().state().tvAvailable && session->store().state().tvLinked && !session->store().state().tvLost);
        // Locations are written although the device list is not: dev-pc-minh has a location here
        // while the list still holds only "kept".
        QVERIFY(session->store().state().deviceLocations.contains("dev-pc-minh"));
        QCOMPARE(deviceIds(session->store()), QStringList{"kept"});
        QVERIFY(session->store().state().requests.isEmpty());
        QVERIFY(session->store().state().loadError && !session->store().state().loadError->isEmpty());
        QVERIFY(!session->store().state().loading);
        // The fields written, the error and the end of loading are announced together, in one
        // notification, although the load stopped halfway.
        QCOMPARE(fx->notifications, 1);
    }

    // Each row gives one run of failedLoadsSetLoadError(). An empty "expected" means that an error
    // must be set but its wording is not compared.
    void failedLoadsSetLoadError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // What the parent is told, never the service's own words.
        QTest::newRow("refusal") << 403 << R"({"error":"not a member"})" << serviceTexts().failure(ServiceFailure::fromStatus(403, {}, QStringLiteral("GET /v1/family")));
        QTest::newRow("reply not an object") << 200 << "[1,2]" << "";
        // A success status is not enough: a reply without a JSON object counts as a failed load as
        // well.
        QTest::newRow("empty reply") << 204 << "" << "";
    }

    void failedLoadsSetLoadError()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // Replaces the normal family reply before the session exists, so its first load already
        // meets the failure.
        fx->service->route("GET", "/v1/family", FamilyReply::raw(status, body.toUtf8(), "application/json"));
        auto session = fx->makeSession();
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(!session->store().state().loading);
        QVERIFY(session->store().state().loadError);
        if (!expected.isEmpty())
            QCOMPARE(*session->store().state().loadError, expected);
        // This matters for the refusal row, whose body holds these words; they must not reach the
        // parent through loadError.
        QVERIFY(!session->store().state().loadError->contains(QStringLiteral("not a member")));
        QVERIFY(session->store().state().devices.isEmpty() && session->store().state().requests.isEmpty());
        QCOMPARE(fx->notifications, 1);
        // The channel still opens: a later push can still reach the store.
        QTRY_VERIFY(session->channel().ownSocket());
    }

    void transportFailureSetsLoadError()
    {
        // The connection closes without a reply, so there is no status to choose a text by; the
        // test asks only for some non-empty error.
        fx->service->route("GET", "/v1/family", FamilyReply::json(QJsonObject{}).withFault(FamilyReply::Fault::CloseWithoutReply));
        auto session = fx->makeSession();
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(session->store().state().loadError && !session->store().state().loadError->isEmpty());
        QVERIFY(!session->store().state().loading);
    }

    void invitationsAndMembersLoads()
    {
        fx->service->state().invitations = QJsonArray{QJsonObject{{"id", "inv-1"}, {"role", "view"}}};
        // One members reply feeds two places: the members themselves are returned to the caller,
        // while "pending" and "shared" go into the store. "inv-2" must land in pendingInvitations,
        // apart from the "inv-1" loaded before it.
        fx->service->state().members = QJsonObject{
            {"members", QJsonArray{QJsonObject{{"uid", "p1"}}}},
            {"pending", QJsonArray{QJsonObject{{"id", "inv-2"}}}},
            {"shared", QJsonArray{QJsonObject{{"familyId", "fam-c"}}}},
        };
        auto session = fx->makeSession();
        QCoro::waitFor(session->family().loadInvitations());
        QCOMPARE(session->store().state().invitations.size(), 1);
        QVERIFY(session->store().state().invitations.first().role == MemberRole::view);
        const QList<FamilyMember> members = QCoro::waitFor(session->family().loadMembers());
        QCOMPARE(members.size(), 1);
        QCOMPARE(members.first().uid, QStringLiteral("p1"));
        QCOMPARE(session->store().state().pendingInvitations.first().id, QStringLiteral("inv-2"));
        QCOMPARE(session->store().state().sharedMemberships.first().familyId, QStringLiteral("fam-c"));
        // One notification for each of the two loads, even though the second one fills two lists.
        QCOMPARE(fx->notifications, 2);

        // A failed invitations load changes nothing and is not passed on.
        fx->service->route("GET", "/v1/family/invitations", FamilyReply::error(500, "down"));
        QCoro::waitFor(session->family().loadInvitations());
        QCOMPARE(session->store().state().invitations.size(), 1);
    }

    void resetFamilyConnectionStartsOver()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        // QPointer becomes null when the old socket is deleted. A raw pointer would keep the old
        // address, which a new socket could be given again, and the last comparison would then
        // fail by chance.
        QPointer<QWebSocket> before = session->channel().ownSocket();
        session->store().selectDevice(QStringLiteral("dev-pc-minh"));
        bool sawLoading = false;
        // Loading is true only while the reset runs and is false again when it returns, so an
        // observer has to catch it on the way.
        QObject::connect(&session->store(), &FamilyStore::changed, [&] { sawLoading = sawLoading || session->store().state().loading; });
        QCoro::waitFor(session->family().resetFamilyConnection());
        QVERIFY(sawLoading);
        QVERIFY(!session->store().state().loading);
        QVERIFY(!session->store().state().selectedDeviceId);
        QVERIFY(session->channel().ownSocket() && session->channel().ownSocket() != before);
    }

    void refreshReconnectsAStaleSocket()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        QPointer<QWebSocket> first = session->channel().ownSocket();
        QCoro::waitFor(session->family().refresh()); // fresh: a plain reload
        QCOMPARE(session->channel().ownSocket(), first);
        // Moves the fixture's clock instead of waiting. With no offset the refresh above kept its
        // socket; with 41 000 ms the same call has to replace it.
        fx->clockOffsetMs = 41'000; // the last frame is now 41 s old
        // With pings unanswered, the old socket cannot show that it is still alive, so the refresh
        // has to open a new one.
        fx->service->realtime().setAnswerPing(false);
        QCoro::waitFor(session->family().refresh());
        // Pings and clock are put back before the checks, because a failed QVERIFY returns from
        // the test at once.
        fx->service->realtime().setAnswerPing(true);
        fx->clockOffsetMs = 0;
        QVERIFY(session->channel().ownSocket() && session->channel().ownSocket() != first);
        QVERIFY(!session->channel().reconnectBusy());
    }

    void disposeClosesEverythingAndRetriesStop()
    {
        // Has to be in place before the first load, since it is the shared membership that makes
        // the channel open a second socket, for fam-b.
        fx->service->state().family.insert("shared", QJsonArray{QJsonObject{{"familyId", "fam-b"}}});
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        QTRY_COMPARE(fx->service->realtime().connectedCount(QStringLiteral("fam-b")), 1);
        session->close();
        // The second call checks that closing an already closed session does no harm.
        session->close();
        QVERIFY(!session->channel().ownSocket() && session->channel().sharedFamilies().isEmpty() && !session->channel().hasKeepAlive());
        QVERIFY(!session->store().hasObservers());
        QTRY_COMPARE(fx->service->realtime().connectedCount(), 0);
        // Counted once the service sees no connection any more, so a load started after this point
        // can only come from a timer that outlived the close.
        const int loads = fx->familyLoads();
        QTest::qWait(300); // past the first retry wait and a keep-alive tick
        QCOMPARE(fx->familyLoads(), loads);
        QCOMPARE(fx->service->realtime().connectedCount(), 0);
    }

    // The revision counts writes, not differences. The same fix goes in by two family loads, a
    // location event and a device push, and each must raise it. A device without a fix, or an id
    // the store does not know, reads 0.
    void everyFixWriteRaisesTheRevision()
    {
        FamilyStore store;
        store.upsertDevice(device("d1"));
        QCOMPARE(store.locationRevision("d1"), quint64(0));
        LocationFix fix;
        fix.latitude = 21.0;
        fix.at = QDateTime::currentDateTime();
        FamilyState loaded;
        loaded.devices = {device("d1")};
        loaded.deviceLocations.insert("d1", fix);
        store.applyFamilyLoad(loaded, std::nullopt);
        const quint64 first = store.locationRevision("d1");
        QVERIFY(first > 0);
        store.applyFamilyLoad(loaded, std::nullopt); // the same content again
        const quint64 reloaded = store.locationRevision("d1");
        QVERIFY(reloaded > first);
        store.applyLocation(LocationEvent{.family = std::nullopt, .deviceId = "d1", .fix = fix});
        const quint64 pushed = store.locationRevision("d1");
        QVERIFY(pushed > reloaded);
        DevicePushEvent push;
        push.device = device("d1");
        push.location = fix;
        store.applyDevicePush(push);
        QVERIFY(store.locationRevision("d1") > pushed);
        QCOMPARE(store.locationRevision("other"), quint64(0));
    }

    void newestFamilyLoadWins()
    {
        // The first load's reply is slow and old; the second one's is fast
        // and new. The store ends on the new one, whatever order they land.
        QJsonObject oldFamily = fx->service->state().family;
        oldFamily.insert("devices", QJsonArray{QJsonObject{{"id", "dev-old"}}});
        int calls = 0;
        // oldFamily is captured by value and so stays as it is, while the service's current family
        // is read anew for each later reply.
        fx->service->route("GET", "/v1/family", [&, oldFamily](const FamilyRequest &) {
            ++calls;
            return calls == 1 ? FamilyReply::json(oldFamily).delayed(400) : FamilyReply::json(fx->service->state().family);
        });
        auto session = fx->makeSession();
        // The task starts running at once and is left in flight; it is awaited only after the
        // second load has finished.
        auto older = session->family().loadFamily();
        // Waits until the service has the first request. Otherwise the second load could arrive
        // first and be given the slow, old reply.
        QTRY_COMPARE(calls, 1);
        QCoro::waitFor(session->family().loadFamily());
        QCOMPARE(deviceIds(session->store()), (QStringList{"dev-pc-minh", "dev-phone-lan", "dev-tv-living"}));
        // Lets the late reply arrive. The comparison is then repeated, since the one before it was
        // made while the old reply was still on its way.
        QCoro::waitFor(older);
        QCOMPARE(deviceIds(session->store()), (QStringList{"dev-pc-minh", "dev-phone-lan", "dev-tv-living"}));
    }

    void unreadCountsOfDroppedDevicesGo()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        // One unread message for each of two devices: the first count must go with its device, the
        // second must survive the load.
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral(
            R"({"t":"chat","message":{"id":1,"deviceId":"dev-phone-lan","from":"child","text":"hi"}})")));
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral(
            R"({"t":"chat","message":{"id":2,"deviceId":"dev-pc-minh","from":"child","text":"yo"}})")));
        QCOMPARE(session->store().state().unreadChatCounts.value("dev-phone-lan"), 1);
        // Removes the device on the service only, so the store learns of it from the next load and
        // not from a removal of its own.
        QVERIFY(fx->service->state().removeDevice("dev-phone-lan"));
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(!session->store().state().unreadChatCounts.contains("dev-phone-lan"));
        QCOMPARE(session->store().state().unreadChatCounts.value("dev-pc-minh"), 1);
    }

    void membershipBurstCoalescesLoads()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        // Slow enough that the whole burst arrives while the first load runs.
        fx->service->route("GET", "/v1/family",
                           [&](const FamilyRequest &) { return FamilyReply::json(fx->service->state().family).delayed(150); });
        // Taken after connecting, because connecting already loads the family once.
        const int before = fx->familyLoads();
        int invitationsBefore = 0;
        for (const FamilyRequest &r : fx->service->requests())
            invitationsBefore += r.path == QLatin1String("/v1/family/invitations");
        for (int i = 0; i < 200; ++i)
            fx->service->realtime().pushText(i % 2 ? QStringLiteral(R"({"t":"members"})") : QStringLiteral(R"({"t":"scope"})"));
        // Every push is counted, 100 of each kind, even though most of them start no load of their
        // own.
        QTRY_COMPARE(session->store().state().familyChangeCount, 200);
        // Two loads of 150 ms each fit well inside this wait, which leaves time for an unwanted
        // third one to show up.
        QTest::qWait(800); // the load in flight and the one queued behind it
        QCOMPARE(fx->familyLoads() - before, 2);
        int invitations = 0;
        for (const FamilyRequest &r : fx->service->requests())
            invitations += r.path == QLatin1String("/v1/family/invitations");
        // Invitations follow a family load, so two family loads may bring at most two of these
        // requests.
        QVERIFY(invitations - invitationsBefore <= 2);
        QVERIFY(!session->store().state().loading);
    }

    // Pushed invitation changes collapse into one load behind the one under
    // way, as family changes do.
    void invitationBurstCoalescesLoads()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        const auto invitationGets = [&] {
            int n = 0;
            for (const FamilyRequest &r : fx->service->requests())
                n += r.path == QLatin1String("/v1/family/invitations");
            return n;
        };
        const int before = invitationGets();
        auto hold = std::make_shared<ReplyHold>();
        bool first = true;
        fx->service->route("GET", "/v1/family/invitations", [&](const FamilyRequest &) {
            FamilyReply reply = FamilyReply::json(QJsonObject{{"invitations", QJsonArray{}}});
            // std::exchange returns true for the first request alone, so only that reply is held
            // and later ones go out at once.
            if (std::exchange(first, false))
                reply.heldBy(hold);
            return reply;
        });
        int applied = 0;
        // Adds 1 for each change that touches the invitations, which makes this a count of applied
        // loads rather than of requests.
        connect(&session->store(), &FamilyStore::changed, this, [&](const FamilyChange &what) { applied += what.invitations; });
        for (int i = 0; i < 200; ++i)
            fx->service->realtime().pushText(QStringLiteral(R"({"t":"invitation"})"));
        // Frames of one socket arrive in order, so once this last one has been handled, the 200
        // before it have been too.
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral("pong")));
        // With the first reply still held there must be just one request; the other pushes wait
        // behind it.
        QTRY_COMPARE(invitationGets() - before, 1);
        hold->release();
        // Releasing the hold applies the first load, then the single follow-up that stands for all
        // the pushes made meanwhile: two applied loads from two requests.
        QTRY_COMPARE(applied, 2);
        QCOMPARE(invitationGets() - before, 2);
    }

    // The store keeps bounded lists whatever a socket sends: the newest
    // removals and the newest requests.
    void listsAreBounded()
    {
        FamilyStore store;
        const auto id = [](qsizetype i) { return QStringLiteral("d%1").arg(i); };
        // Removal events for devices the store does not hold leave no trace, so 1003 of them add
        // nothing to the list.
        for (int i = 0; i < 1003; ++i)
            store.applyDeviceRemoved(DeviceRemovedEvent{std::nullopt, QStringLiteral("unknown-%1").arg(i)});
        QVERIFY(store.state().removedDeviceIds.isEmpty());
        // Three more than fit: the ids run from d0 to d(n - 1), so d0, d1 and d2 are pushed out
        // and d3 is the oldest one kept.
        const qsizetype n = FamilyStore::maxRemembered + 3;
        for (qsizetype i = 0; i < n; ++i) {
            // Each device is added first, so every removal here is that of a device the store
            // holds.
            store.upsertDevice(device(id(i)));
            store.removeDevice(id(i));
        }
        QCOMPARE(store.state().removedDeviceIds.size(), FamilyStore::maxRemembered);
        QVERIFY(!store.state().removedDeviceIds.contains(id(2)));
        QVERIFY(store.state().removedDeviceIds.contains(id(3)));
        QVERIFY(store.state().removedDeviceIds.contains(id(n - 1)));
        // An undone removal is forgotten; removing it again makes it newest.
        store.restoreDevice(device(id(3)), -1, std::nullopt, false);
        store.removeDevice(id(3));
        store.upsertDevice(device(id(n)));
        // The list is full again, with d3 at its newest end, so this removal pushes out d4. Had d3
        // kept its old place, it would have been the one to go.
        store.removeDevice(id(n));
        QVERIFY(store.state().removedDeviceIds.contains(id(3)));
        QVERIFY(!store.state().removedDeviceIds.contains(id(4)));

        editFamily(store, [](FamilyState &s) {
            for (int i = 0; i < FamilyStore::maxRequests + 20; ++i) {
                ChildRequest r;
                r.id = QStringLiteral("r%1").arg(i);
                s.requests.append(r);
            }
        });
        QCOMPARE(store.state().requests.size(), FamilyStore::maxRequests);
        // The front of the list counts as newest, so the cut takes the tail: of r0 to
        // r(maxRequests + 19), the last 20 appended are dropped.
        QCOMPARE(store.state().requests.last().id, QStringLiteral("r%1").arg(FamilyStore::maxRequests - 1));
    }

    // A device counts as foreign only when both ids are known and differ. With no family on the
    // device, or with the own family still unknown, the answer is no.
    void otherFamilyDevices()
    {
        FamilyStore store;
        ChildDevice d = device("x");
        QVERIFY(!isInOtherFamily(store.state(), d));
        d.familyId = "fam-b";
        QVERIFY(!isInOtherFamily(store.state(), d)); // the own family is not known yet
        editFamily(store, [](FamilyState &s) { s.ownFamilyId = QStringLiteral("fam-a"); });
        QVERIFY(isInOtherFamily(store.state(), d));
        d.familyId = "fam-a";
        QVERIFY(!isInOtherFamily(store.state(), d));
    }
};

// Runs the tests under a QCoreApplication, which gives sockets and timers their event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
