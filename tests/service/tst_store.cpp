#include "app/service/app_state_store.h"
#include "app/service/family_operations.h"
#include "app/service/live_frame_sender.h"
#include "tests/service/realtime_fixture.h"

#include <QJsonArray>
#include <QTest>

namespace {

ChildDevice device(const QString &id, const QString &name = {})
{
    ChildDevice d;
    d.id = id;
    d.name = name;
    return d;
}

QStringList deviceIds(const AppStateStore &store)
{
    QStringList ids;
    for (const ChildDevice &d : store.devices)
        ids << d.id;
    return ids;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealtimeFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }

    void init()
    {
        fx->service->state() = FamilyState::seeded();
        fx->service->routes().clear();
        fx->service->clearRequests();
        fx->notifications = 0;
    }

    void initialValues()
    {
        AppStateStore store(*fx->client);
        QVERIFY(store.role == MemberRole::owner);
        QVERIFY(store.loading);
        QCOMPARE(store.retryDelaySeconds, 10);
        QVERIFY(!store.retryScheduled && !store.reconnectBusy && !store.ownFamilySocket);
        QVERIFY(store.devices.isEmpty() && store.requests.isEmpty() && store.deviceLocations.isEmpty());
        QVERIFY(qAbs(store.lastOwnMessageAt.secsTo(QDateTime::currentDateTime())) < 5);
    }

    void upsertReplacesInPlaceOrAppends()
    {
        AppStateStore store(*fx->client);
        int notified = 0;
        store.addObserver([&] { ++notified; });
        store.upsertDeviceInState(device("a"));
        store.upsertDeviceInState(device("b"));
        store.upsertDeviceInState(device("a", "renamed"));
        store.upsertDeviceInState(device("c"));
        QCOMPARE(deviceIds(store), (QStringList{"a", "b", "c"}));
        QCOMPARE(store.devices.first().name, QStringLiteral("renamed"));
        QCOMPARE(notified, 4);
    }

    void observersChangedDuringNotify()
    {
        AppStateStore store(*fx->client);
        QStringList calls;
        AppStateStore::ObserverId second = 0;
        store.addObserver([&] {
            calls << "first";
            store.removeObserver(second); // removed mid-pass: not called any more
            store.addObserver([&] { calls << "late"; }); // first called by the next pass
        });
        second = store.addObserver([&] { calls << "second"; });
        store.notify();
        QCOMPARE(calls, QStringList{"first"});
        calls.clear();
        store.notify();
        QCOMPARE(calls.first(), QStringLiteral("first"));
        QVERIFY(calls.contains("late") && !calls.contains("second"));
    }

    void contextObserverLeavesWithItsContext()
    {
        AppStateStore store(*fx->client);
        QVERIFY(!store.hasObservers());
        auto context = std::make_unique<QObject>();
        int calls = 0;
        store.addObserver(context.get(), [&] { ++calls; });
        QVERIFY(store.hasObservers());
        store.notify();
        context.reset();
        QVERIFY(!store.hasObservers());
        store.notify();
        QCOMPARE(calls, 1);
    }

    void loadFamilyFillsTheStore()
    {
        auto store = fx->makeStore();
        QVERIFY(fx->connectStore(*store));
        QVERIFY(!store->loading);
        QVERIFY(!store->loadError);
        QCOMPARE(store->ownFamilyId, std::optional<QString>("fam-nguyen"));
        QCOMPARE(deviceIds(*store), (QStringList{"dev-pc-minh", "dev-phone-lan", "dev-tv-living"}));
        QCOMPARE(store->requests.size(), 1);
        QCOMPARE(store->requests.first().id, QStringLiteral("req-1"));
        QVERIFY(fx->notifications >= 1);
        const auto query = fx->service->realtime().socketQueries().last();
        QCOMPARE(query.queryItemValue("token"), QStringLiteral("tok-1"));
        QCOMPARE(query.queryItemValue("caps"), QStringLiteral("installedSig"));
        QVERIFY(!query.hasQueryItem("family"));
        // The invitations load follows the family load.
        QTRY_VERIFY(std::any_of(fx->service->requests().cbegin(), fx->service->requests().cend(),
                                [](const FamilyRequest &r) { return r.path == "/v1/family/invitations"; }));
    }

    void removedDevicesStayOutOfLoads()
    {
        auto store = fx->makeStore();
        store->removedDeviceIds.insert("dev-phone-lan");
        QJsonObject located = fx->service->state().device("dev-phone-lan");
        located.insert("location", QJsonObject{{"lat", 10.5}, {"lon", 106.7}});
        fx->service->state().setDevice(located);
        QCoro::waitFor(loadFamily(*store));
        QCOMPARE(deviceIds(*store), (QStringList{"dev-pc-minh", "dev-tv-living"}));
        QVERIFY(!store->deviceLocations.contains("dev-phone-lan"));
    }

    void devicesKeyedById()
    {
        // The reply may also key its devices by id instead of listing them.
        fx->service->state().family.insert(
            "devices", QJsonObject{{"d1", QJsonObject{{"name", "PC"}}}, {"d2", QJsonObject{{"platform", "android"}}}});
        auto store = fx->makeStore();
        QCoro::waitFor(loadFamily(*store));
        QVERIFY(!store->loadError);
        QCOMPARE(deviceIds(*store), (QStringList{"d1", "d2"}));
        QCOMPARE(store->devices.first().name, QStringLiteral("PC"));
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
        devices.append(QJsonObject{{"id", "dev-bad"}, {"name", 42}});
        family.insert("devices", devices);
        fx->service->state().family = family;

        auto store = fx->makeStore();
        store->devices = {device("kept")};
        store->requests.clear();
        QCoro::waitFor(loadFamily(*store));
        QVERIFY(store->role == MemberRole::view);
        QCOMPARE(store->permissions, (std::optional<std::set<QString>>{{"calls", "shots"}}));
        QCOMPARE(store->ownFamilyId, std::optional<QString>("fam-nguyen"));
        QCOMPARE(store->memberships.size(), 1);
        QCOMPARE(store->mapTiles, std::optional<QString>("https://tiles.example.test/{z}/{x}/{y}.png"));
        QVERIFY(store->tvAvailable && store->tvLinked && !store->tvLost);
        QVERIFY(store->deviceLocations.contains("dev-pc-minh"));
        QCOMPARE(deviceIds(*store), QStringList{"kept"});
        QVERIFY(store->requests.isEmpty());
        QVERIFY(store->loadError && !store->loadError->isEmpty());
        QVERIFY(!store->loading);
        QCOMPARE(fx->notifications, 1);
    }

    void failedLoadsSetLoadError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("service error text") << 403 << R"({"error":"not a member"})" << "not a member";
        QTest::newRow("reply not an object") << 200 << "[1,2]" << "";
        QTest::newRow("empty reply") << 204 << "" << "";
    }

    void failedLoadsSetLoadError()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        fx->service->route("GET", "/v1/family", FamilyReply::raw(status, body.toUtf8(), "application/json"));
        auto store = fx->makeStore();
        QCoro::waitFor(loadFamily(*store));
        QVERIFY(!store->loading);
        QVERIFY(store->loadError);
        if (!expected.isEmpty())
            QCOMPARE(*store->loadError, expected);
        QVERIFY(store->devices.isEmpty() && store->requests.isEmpty());
        QCOMPARE(fx->notifications, 1);
        // The channel still opens: a later push can still reach the store.
        QTRY_VERIFY(store->ownFamilySocket);
    }

    void transportFailureSetsLoadError()
    {
        fx->service->route("GET", "/v1/family", FamilyReply::json(QJsonObject{}).withFault(FamilyReply::Fault::CloseWithoutReply));
        auto store = fx->makeStore();
        QCoro::waitFor(loadFamily(*store));
        QVERIFY(store->loadError && !store->loadError->isEmpty());
        QVERIFY(!store->loading);
    }

    void invitationsAndMembersLoads()
    {
        fx->service->state().invitations = QJsonArray{QJsonObject{{"id", "inv-1"}, {"role", "view"}}};
        fx->service->state().members = QJsonObject{
            {"members", QJsonArray{QJsonObject{{"uid", "p1"}}}},
            {"pending", QJsonArray{QJsonObject{{"id", "inv-2"}}}},
            {"shared", QJsonArray{QJsonObject{{"familyId", "fam-c"}}}},
        };
        auto store = fx->makeStore();
        QCoro::waitFor(loadFamilyInvitations(*store));
        QCOMPARE(store->invitations.size(), 1);
        QVERIFY(store->invitations.first().role == MemberRole::view);
        const QJsonArray members = QCoro::waitFor(loadFamilyMembers(*store));
        QCOMPARE(members.size(), 1);
        QCOMPARE(store->pendingInvitations.first().id, QStringLiteral("inv-2"));
        QCOMPARE(store->sharedMemberships.first().familyId, QStringLiteral("fam-c"));
        QCOMPARE(fx->notifications, 2);

        // A failed invitations load changes nothing and is not passed on.
        fx->service->route("GET", "/v1/family/invitations", FamilyReply::error(500, "down"));
        QCoro::waitFor(loadFamilyInvitations(*store));
        QCOMPARE(store->invitations.size(), 1);
    }

    void resetFamilyConnectionStartsOver()
    {
        auto store = fx->makeStore();
        QVERIFY(fx->connectStore(*store));
        QPointer<QWebSocket> before = store->ownFamilySocket;
        store->selectedDeviceId = "dev-pc-minh";
        bool sawLoading = false;
        store->addObserver([&] { sawLoading = sawLoading || store->loading; });
        QCoro::waitFor(resetFamilyConnection(*store));
        QVERIFY(sawLoading);
        QVERIFY(!store->loading);
        QVERIFY(!store->selectedDeviceId);
        QVERIFY(store->ownFamilySocket && store->ownFamilySocket != before);
    }

    void refreshReconnectsAStaleSocket()
    {
        auto store = fx->makeStore();
        QVERIFY(fx->connectStore(*store));
        QPointer<QWebSocket> first = store->ownFamilySocket;
        QCoro::waitFor(refreshFamily(*store)); // fresh: a plain reload
        QCOMPARE(store->ownFamilySocket, first);
        store->lastOwnMessageAt = store->lastOwnMessageAt.addSecs(-41);
        fx->service->realtime().setAnswerPing(false);
        QCoro::waitFor(refreshFamily(*store));
        fx->service->realtime().setAnswerPing(true);
        QVERIFY(store->ownFamilySocket && store->ownFamilySocket != first);
        QVERIFY(!store->reconnectBusy);
    }

    void disposeClosesEverythingAndRetriesStop()
    {
        fx->service->state().family.insert("shared", QJsonArray{QJsonObject{{"familyId", "fam-b"}}});
        auto store = fx->makeStore();
        QVERIFY(fx->connectStore(*store));
        QTRY_COMPARE(fx->service->realtime().connectedCount(QStringLiteral("fam-b")), 1);
        store->dispose();
        store->dispose();
        QVERIFY(!store->ownFamilySocket && store->sharedFamilySockets.isEmpty() && !store->keepAliveTimer);
        QVERIFY(!store->hasObservers());
        QTRY_COMPARE(fx->service->realtime().connectedCount(), 0);
        const int loads = fx->familyLoads();
        QTest::qWait(300); // past the first retry wait and a keep-alive tick
        QCOMPARE(fx->familyLoads(), loads);
        QCOMPARE(fx->service->realtime().connectedCount(), 0);
    }

    void otherFamilyDevices()
    {
        AppStateStore store(*fx->client);
        ChildDevice d = device("x");
        QVERIFY(!isInOtherFamily(store, d));
        d.familyId = "fam-b";
        QVERIFY(!isInOtherFamily(store, d)); // the own family is not known yet
        store.ownFamilyId = "fam-a";
        QVERIFY(isInOtherFamily(store, d));
        d.familyId = "fam-a";
        QVERIFY(!isInOtherFamily(store, d));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
