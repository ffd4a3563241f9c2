/*
 * Runs one service double over TLS, points a client at it through environment variables and gives
 * tests signed-in sessions to drive. A session comes from makeSession() and goes through
 * connectSession() before frames are pushed. A marker frame sent after a test's own frame tells
 * when the earlier one has been handled.
 */
#include "tests/service/realtime_fixture.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// settle() knows its own frame by this id, so no device in a test may use it.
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

std::unique_ptr<SignedInSession> RealtimeFixture::makeSession(double scale)
{
    auto session = std::make_unique<SignedInSession>(*client);
    RealtimeTimings &timings = session->channel().timings();
    timings.scale = scale;
    // The offset is read on each call, so a test can move time after the session exists. The
    // fixture must outlive the session.
    timings.clock = [this] { return QDateTime::currentDateTimeUtc().addMSecs(clockOffsetMs); };
    QObject::connect(&session->store(), &FamilyStore::changed, &session->store(), [this] { ++notifications; });
    return session;
}

bool RealtimeFixture::connectSession(SignedInSession &session)
{
    // Only changes from here on count: with 3 so far, the wait ends at 5.
    const int before = notifications;
    QCoro::waitFor(session.family().loadFamily());
    // The family load changes the store, then the invitations load it starts.
    if (!QTest::qWaitFor([&] { return notifications >= before + 2; }, 20000))
        return false;
    return QTest::qWaitFor([&] {
        const QWebSocket *own = session.channel().ownSocket();
        return own && own->state() == QAbstractSocket::ConnectedState
            && service->realtime().connectedCount(std::nullopt) > 0;
    }, 20000);
}

bool RealtimeFixture::pushAndSettle(SignedInSession &session, const QString &frame, const std::optional<QString> &family)
{
    // A socket that reconnects (the loop stood still too long) takes the
    // frame once it is back.
    if (!QTest::qWaitFor([&] { return service->realtime().connectedCount(family) > 0; }, 20000))
        return false;
    if (service->realtime().pushText(frame, family) < 1)
        return false;
    return settle(session, family);
}

// The spy must exist before the push. Frames on one socket arrive in order, so the marker comes
// after those sent earlier.
bool RealtimeFixture::settle(SignedInSession &session, const std::optional<QString> &family)
{
    QSignalSpy marker(&session.channel(), &FamilyRealtimeChannel::screenshots);
    if (!QTest::qWaitFor([&] { return service->realtime().connectedCount(family) > 0; }, 20000))
        return false;
    const QJsonObject mark{{"t", "shots"}, {"deviceId", kMarkerDevice}};
    if (service->realtime().push(mark, family) < 1)
        return false;
    return QTest::qWaitFor([&] {
        for (const auto &args : std::as_const(marker)) {
            if (args.value(0).value<ScreenshotEvent>().deviceId == kMarkerDevice)
                return true;
        }
        return false;
    }, 20000);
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
