/*
 * Checks that issuing a pairing code sends the child's name and the policy in one POST and reads
 * the reply into a code with a local expiry time, and that a 200 reply of the wrong shape ends in
 * a badReply failure. Both tests drive the API through the fixture's client against its service
 * double: the first lets a player answer, the second routes a raw body itself.
 */
#include "app/service/api/pairing_api.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/pairing_player.h"

#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

class TestPairingApi : public ApiTest {
    Q_OBJECT

private Q_SLOTS:
    void issueSendsChildAndPolicyAndReadsTheCode()
    {
        PairingPlayer pairing(fx.service());
        DevicePolicy policy;
        policy.dailyLimitMin = 60;
        const PairingCode code = runTask(PairingApi(fx.client()).issueCode(QStringLiteral("Minh"), policy));
        QCOMPARE(code.code, pairing.issued().at(0).code);
        // Compared in whole seconds, so a fraction lost on the way through JSON does not matter.
        // The time spec needs its own check, because equal instants can differ in it.
        QCOMPARE(code.expiresAt.toSecsSinceEpoch(), pairing.issued().at(0).expiresAt.toSecsSinceEpoch());
        QCOMPARE(code.expiresAt.timeSpec(), Qt::LocalTime);
        const FamilyRequest request = fx.service().lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/v1/pairing"));
        QCOMPARE(request.json(), QJsonValue(QJsonObject{{"childName", "Minh"}, {"policy", policy.toJson()}}));
    }

    void replyOfTheWrongShapeIsBadReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("list") << QByteArray("[\"PAIR\"]");
        QTest::newRow("no code") << QByteArray("{\"expiresAt\":\"2030-01-01T00:00:00Z\"}");
        QTest::newRow("code a number") << QByteArray("{\"code\":1,\"expiresAt\":\"2030-01-01T00:00:00Z\"}");
        QTest::newRow("no expiry") << QByteArray("{\"code\":\"PAIR\"}");
        QTest::newRow("expiry not a time") << QByteArray("{\"code\":\"PAIR\",\"expiresAt\":\"tomorrow\"}");
        // The client reads an empty 200 body as no value, not as an error, so the API itself has
        // to turn the missing value into badReply.
        QTest::newRow("empty") << QByteArray();
    }

    void replyOfTheWrongShapeIsBadReply()
    {
        QFETCH(QByteArray, body);
        fx.service().route("POST", "/v1/pairing", FamilyReply::raw(200, body, "application/json"));
        const auto failure = failureOf(PairingApi(fx.client()).issueCode(QStringLiteral("Minh"), DevicePolicy{}));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }
};

QTEST_GUILESS_MAIN(TestPairingApi)
#include "tst_api_pairing.moc"
