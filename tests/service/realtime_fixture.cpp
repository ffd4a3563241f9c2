#include "tests/service/realtime_fixture.h"

#include "app/service/family_operations.h"

#include <QJsonDocument>
#include <QTest>

namespace {
const QString kMarkerDevice = QStringLiteral("marker-device");
}

RealtimeFixture::RealtimeFixture()
{
    if (!tls.isValid())
        return;
    service = std::make_unique<FamilyServiceDouble>(tls.serverConfiguration());
    listening = service->listen();
    qputenv("TLM_SERVICE_URL", service->baseUrl().toUtf8());
    qputenv("TLM_SERVICE_CA", tls.caPemPath().toUtf8());
    qunsetenv("TLM_SERVICE_DOMAIN");
    client = std::make_unique<ServiceClient>([]() -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("tok-1");
    });
}

std::unique_ptr<AppStateStore> RealtimeFixture::makeStore(double scale)
{
    auto store = std::make_unique<AppStateStore>(*client);
    store->realtimeTimings.scale = scale;
    store->realtimeTimings.clock = [this] { return QDateTime::currentDateTimeUtc().addMSecs(clockOffsetMs); };
    store->addObserver([this] { ++notifications; });
    return store;
}

bool RealtimeFixture::connectStore(AppStateStore &store)
{
    const int before = notifications;
    QCoro::waitFor(loadFamily(store));
    // The family load notifies, then the invitations load it starts.
    if (!QTest::qWaitFor([&] { return notifications >= before + 2; }, 5000))
        return false;
    return QTest::qWaitFor([&] {
        return store.ownFamilySocket && store.ownFamilySocket->state() == QAbstractSocket::ConnectedState
            && service->realtime().connectedCount(std::nullopt) > 0;
    }, 5000);
}

bool RealtimeFixture::pushAndSettle(AppStateStore &store, const QString &frame, const std::optional<QString> &family)
{
    QSignalSpy marker(&store, &AppStateStore::screenshotEvents);
    if (service->realtime().pushText(frame, family) < 1)
        return false;
    const QJsonObject mark{{"t", "shots"}, {"deviceId", kMarkerDevice}};
    service->realtime().push(mark, family);
    return QTest::qWaitFor([&] {
        for (const auto &args : std::as_const(marker)) {
            if (args.value(0).toString() == kMarkerDevice)
                return true;
        }
        return false;
    }, 5000);
}

int RealtimeFixture::familyLoads() const
{
    int n = 0;
    for (const FamilyRequest &r : service->requests()) {
        if (r.method == "GET" && r.path == QLatin1String("/v1/family"))
            ++n;
    }
    return n;
}
