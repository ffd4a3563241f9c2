/*
 * Checks that putting a policy sends its JSON to the device's address with PUT, and that a refusal
 * comes back as a failure with the matching kind and the service's own words. In both tests a
 * player takes on the device id before the put.
 */
#include "app/service/api/policy_api.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/child_device_player.h"

#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

class TestPolicyApi : public ApiTest {
    Q_OBJECT

private Q_SLOTS:
    void putSendsThePolicyAsWritten()
    {
        ChildDevicePlayer device(fx.service());
        device.play(QStringLiteral("dev-pc-minh"));
        DevicePolicy policy;
        policy.lockedNow = true;
        policy.dailyLimitMin = 90;
        runTask(PolicyApi(fx.client()).put(QStringLiteral("dev-pc-minh"), policy));
        const FamilyRequest request = fx.service().lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QStringLiteral("/v1/devices/dev-pc-minh/policy"));
        QCOMPARE(request.json(), QJsonValue(devicePolicyToJson(policy)));
        // Comparing the whole list also shows that the policy arrived exactly once, which the last
        // request alone could not.
        QCOMPARE(device.policies(QStringLiteral("dev-pc-minh")), QList<QJsonObject>{devicePolicyToJson(policy)});
    }

    void refusalIsAFailureOfItsKind()
    {
        ChildDevicePlayer device(fx.service());
        device.play(QStringLiteral("dev-pc-minh"));
        device.setMode(ChildDevicePlayer::Mode::refuse);
        // Status 403 is what becomes forbidden below, and the text must come through unchanged as
        // the message.
        device.setRefusal(403, QStringLiteral("read-only share"));
        const auto failure = failureOf(PolicyApi(fx.client()).put(QStringLiteral("dev-pc-minh"), DevicePolicy{}));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::forbidden);
        QCOMPARE(failure->message, QStringLiteral("read-only share"));
    }
};

QTEST_GUILESS_MAIN(TestPolicyApi)
#include "tst_api_policy.moc"
