#include "app/service/api/account_api.h"
#include "app/service/api/child_request_api.h"
#include "app/service/api/pin_api.h"
#include "tests/service/api_fixture.h"

#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

class TestAccountApi : public ApiTest {
    Q_OBJECT

    FamilyRequest last() { return fx.service().lastRequest(); }

private Q_SLOTS:
    void accountRemoval()
    {
        fx.service().route("DELETE", "/v1/account", FamilyReply::empty());
        runTask(AccountApi(fx.client()).removeAccount());
        QCOMPARE(last().method, QByteArray("DELETE"));
        QCOMPARE(last().path, QStringLiteral("/v1/account"));
        QVERIFY(last().body.isEmpty());
    }

    void pinRoundTrip()
    {
        QJsonObject stored;
        fx.service().route("GET", "/v1/me/pin", [&stored](const FamilyRequest &) {
            return FamilyReply::json(QJsonObject{{"pin", stored.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(stored)}});
        });
        fx.service().route("PUT", "/v1/me/pin", [&stored](const FamilyRequest &r) {
            stored = r.json().toObject();
            return FamilyReply::empty();
        });
        fx.service().route("DELETE", "/v1/me/pin", [&stored](const FamilyRequest &) {
            stored = {};
            return FamilyReply::empty();
        });
        const PinApi api(fx.client());
        QCOMPARE(runTask(api.fetch()), std::nullopt);
        const ParentPinRecord record{QStringLiteral("h"), QStringLiteral("s"), QDateTime(QDate(2030, 1, 2), QTime(3, 4), Qt::UTC)};
        runTask(api.put(record));
        QCOMPARE(stored, (QJsonObject{{"hash", "h"}, {"salt", "s"}, {"at", "2030-01-02T03:04:00.000Z"}}));
        const auto fetched = runTask(api.fetch());
        QVERIFY(fetched);
        QCOMPARE(fetched->hash, QStringLiteral("h"));
        QCOMPARE(fetched->at.toUTC(), record.at);
        runTask(api.remove());
        QCOMPARE(last().method, QByteArray("DELETE"));
        QCOMPARE(runTask(api.fetch()), std::nullopt);
    }

    void pinOfTheWrongShapeIsBadReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not an object") << QByteArray("\"pin\"");
        QTest::newRow("no hash") << QByteArray("{\"pin\":{\"salt\":\"s\"}}");
        QTest::newRow("time a number") << QByteArray("{\"pin\":{\"hash\":\"h\",\"salt\":\"s\",\"at\":5}}");
        QTest::newRow("empty") << QByteArray();
    }

    void pinOfTheWrongShapeIsBadReply()
    {
        QFETCH(QByteArray, body);
        fx.service().route("GET", "/v1/me/pin", FamilyReply::raw(200, body, "application/json"));
        const auto failure = failureOf(PinApi(fx.client()).fetch());
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }

    void requestAnswer()
    {
        fx.service().route("POST", "/v1/requests/req-9", FamilyReply::empty());
        runTask(ChildRequestApi(fx.client()).answer(QStringLiteral("req-9"), ChildRequestAnswer{true, 30, QDate(2030, 4, 5)}));
        QCOMPARE(last().method, QByteArray("POST"));
        QCOMPARE(last().path, QStringLiteral("/v1/requests/req-9"));
        QCOMPARE(last().json(), QJsonValue(QJsonObject{{"approve", true}, {"minutes", 30}, {"day", "2030-04-05"}}));
    }
};

QTEST_GUILESS_MAIN(TestAccountApi)
#include "tst_api_account.moc"
