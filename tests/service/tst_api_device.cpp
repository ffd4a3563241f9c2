#include "app/service/api/device_api.h"
#include "app/service/api/service_route.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/family/device_edit_player.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <functional>

using tlmtest::runTask;

namespace {

// Every call of the device API that reads a reply, by name.
enum class Call { rename, renameChild, move, switchCode, uninstallCode };

struct ShapeRow {
    Call call;
    QString path;
    QByteArray body;
};

QCoro::Task<> invoke(const DeviceApi &api, Call call)
{
    switch (call) {
    case Call::rename: co_await api.rename(QStringLiteral("dev-pc-minh"), QStringLiteral("New")); break;
    case Call::renameChild: co_await api.renameChild(QStringLiteral("dev-pc-minh"), QStringLiteral("An")); break;
    case Call::move: co_await api.move(QStringLiteral("dev-pc-minh"), QStringLiteral("An")); break;
    case Call::switchCode: co_await api.switchCode(QStringLiteral("dev-pc-minh")); break;
    case Call::uninstallCode: co_await api.uninstallCode(QStringLiteral("dev-pc-minh")); break;
    }
}

} // namespace

Q_DECLARE_METATYPE(ShapeRow)

class TestDeviceApi : public ApiTest {
    Q_OBJECT

    DeviceApi api() const { return DeviceApi(fx.client()); }
    FamilyRequest last() { return fx.service().lastRequest(); }

private Q_SLOTS:
    void commandsCarryTheirTypeAndTarget_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("plain command") << 0 << QJsonObject{{"type", "shutdown"}};
        QTest::newRow("close an app") << 1 << QJsonObject{{"type", "closeApp"}, {"target", "com.game"}};
        QTest::newRow("ask a permission") << 2 << QJsonObject{{"type", "askPermission"}, {"target", "location"}};
        QTest::newRow("TV power on") << 3 << QJsonObject{{"type", "powerOn"}};
    }

    void commandsCarryTheirTypeAndTarget()
    {
        QFETCH(int, which);
        QFETCH(QJsonObject, body);
        ChildDevicePlayer device(fx.service());
        device.play(QStringLiteral("dev-pc-minh"));
        const QString id = QStringLiteral("dev-pc-minh");
        switch (which) {
        case 0: runTask(api().sendCommand(id, DeviceCommandType::shutdown)); break;
        case 1: runTask(api().sendCommand(id, DeviceCommandType::closeApp, QStringLiteral("com.game"))); break;
        case 2: runTask(api().askPermission(id, QStringLiteral("location"))); break;
        default: runTask(api().sendCommand(id, DeviceCommandType::powerOn)); break;
        }
        QCOMPARE(last().method, QByteArray("POST"));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh/command"));
        QCOMPARE(device.commands(id), QList<QJsonObject>{body});
    }

    void editsReadTheServiceAnswer()
    {
        DeviceEditPlayer edits(fx.service());
        QCOMPARE(runTask(api().rename(QStringLiteral("dev-pc-minh"), QStringLiteral("Study PC"))), QStringLiteral("Study PC"));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh/name"));
        QCOMPARE(last().json(), QJsonValue(QJsonObject{{"name", "Study PC"}}));
        QCOMPARE(fx.service().state().device("dev-pc-minh").value("name"), QJsonValue("Study PC"));

        QCOMPARE(runTask(api().move(QStringLiteral("dev-pc-minh"), QStringLiteral("Lan"))), QStringLiteral("Lan"));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh/move"));
        QCOMPARE(last().json(), QJsonValue(QJsonObject{{"childName", "Lan"}}));

        const QHash<QString, QString> renamed = runTask(api().renameChild(QStringLiteral("dev-pc-minh"), QStringLiteral("Lan B")));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh/child-name"));
        QCOMPARE(last().json(), QJsonValue(QJsonObject{{"name", "Lan B"}}));
        QCOMPARE(renamed.value("dev-pc-minh"), QStringLiteral("Lan B"));

        QCOMPARE(runTask(api().switchCode(QStringLiteral("dev-pc-minh"))), QStringLiteral("SWAP0001"));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh/replace"));
        QVERIFY(last().body.isEmpty());

        runTask(api().remove(QStringLiteral("dev-pc-minh")));
        QCOMPARE(last().method, QByteArray("DELETE"));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/dev-pc-minh"));
        QVERIFY(fx.service().state().device("dev-pc-minh").isEmpty());
    }

    void renameKeepsTheSentNameWhenTheReplyHasNone()
    {
        fx.service().route("POST", "/v1/devices/d1/name", FamilyReply::json(QJsonObject{{"device", QJsonObject{}}}));
        QCOMPARE(runTask(api().rename(QStringLiteral("d1"), QStringLiteral("Tablet"))), QStringLiteral("Tablet"));
    }

    void idIsOneSegmentOfThePath()
    {
        QCOMPARE(routePath(ServiceRoute::deviceRemove, QStringLiteral("a/b?c")), QStringLiteral("/v1/devices/a%2Fb%3Fc"));
        QCOMPARE(routePath(ServiceRoute::deviceName, QStringLiteral("dev-1")), QStringLiteral("/v1/devices/dev-1/name"));
        QCOMPARE(routeMethod(ServiceRoute::deviceRemove), HttpMethod::del);
    }

    void codesUpdateRingAndPeek()
    {
        auto &service = fx.service();
        service.route("POST", "/v1/devices/d1/uninstall-code",
                      FamilyReply::json(QJsonObject{{"code", "12345678"}, {"validUntil", "2030-05-01T10:00:00Z"}}));
        const UninstallCode code = runTask(api().uninstallCode(QStringLiteral("d1")));
        QCOMPARE(code.code, QStringLiteral("12345678"));
        QCOMPARE(code.validUntil, QDateTime(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(code.validUntil.timeSpec(), Qt::LocalTime);

        service.route("POST", "/v1/devices/d1/update", FamilyReply::json(QJsonObject{{"online", false}, {"requestedAt", "x"}}));
        QCOMPARE(runTask(api().requestUpdate(QStringLiteral("d1"))), (DeviceUpdateReply{false, QStringLiteral("x")}));
        service.route("POST", "/v1/devices/d1/update", FamilyReply::json(QJsonArray{}));
        QCOMPARE(runTask(api().requestUpdate(QStringLiteral("d1"))), (DeviceUpdateReply{true, std::nullopt}));

        service.route("POST", "/v1/devices/d1/ring", FamilyReply::json(QJsonObject{{"online", true}}));
        QVERIFY(runTask(api().ring(QStringLiteral("d1"))));
        service.route("POST", "/v1/devices/d1/ring", FamilyReply::json(QJsonObject{{"online", "yes"}}));
        QVERIFY(!runTask(api().ring(QStringLiteral("d1"))));

        service.route("POST", "/v1/devices/d1/peek", FamilyReply::empty());
        runTask(api().peek(QStringLiteral("d1")));
        QCOMPARE(last().path, QStringLiteral("/v1/devices/d1/peek"));
        QVERIFY(last().body.isEmpty());
    }

    void replyOfTheWrongShapeIsBadReply_data()
    {
        QTest::addColumn<ShapeRow>("row");
        const QString base = QStringLiteral("/v1/devices/dev-pc-minh");
        QTest::newRow("rename: not an object") << ShapeRow{Call::rename, base + "/name", "[]"};
        QTest::newRow("rename: no device") << ShapeRow{Call::rename, base + "/name", "{\"name\":\"x\"}"};
        QTest::newRow("rename: empty reply") << ShapeRow{Call::rename, base + "/name", ""};
        QTest::newRow("child name: devices not a list") << ShapeRow{Call::renameChild, base + "/child-name", "{\"devices\":{}}"};
        QTest::newRow("move: device is a text") << ShapeRow{Call::move, base + "/move", "{\"device\":\"x\"}"};
        QTest::newRow("switch: no code") << ShapeRow{Call::switchCode, base + "/replace", "{}"};
        QTest::newRow("switch: code a number") << ShapeRow{Call::switchCode, base + "/replace", "{\"code\":7}"};
        QTest::newRow("removal code: no validity") << ShapeRow{Call::uninstallCode, base + "/uninstall-code", "{\"code\":\"1\"}"};
        QTest::newRow("removal code: validity not a time")
            << ShapeRow{Call::uninstallCode, base + "/uninstall-code", "{\"code\":\"1\",\"validUntil\":\"soon\"}"};
        QTest::newRow("not JSON at all") << ShapeRow{Call::switchCode, base + "/replace", "<html>portal</html>"};
    }

    void replyOfTheWrongShapeIsBadReply()
    {
        QFETCH(ShapeRow, row);
        DeviceEditPlayer edits(fx.service());
        const QJsonObject before = fx.service().state().device("dev-pc-minh");
        fx.service().route("POST", row.path, FamilyReply::raw(200, row.body, "application/json"));
        const auto failure = failureOf(invoke(api(), row.call));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
        QCOMPARE(fx.service().requests().size(), 1);
        QCOMPARE(fx.service().state().device("dev-pc-minh"), before);
    }

    void refusalCarriesTheServiceWords()
    {
        DeviceEditPlayer edits(fx.service());
        edits.refuse(QStringLiteral("name"), 409, QStringLiteral("name taken"));
        const auto failure = failureOf(api().rename(QStringLiteral("dev-pc-minh"), QStringLiteral("X")));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::conflict);
        QCOMPARE(failure->status, 409);
        QCOMPARE(failure->message, QStringLiteral("name taken"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceApi)
#include "tst_api_device.moc"
