#include "app/service/api/group_api.h"
#include "app/service/api/group_call_api.h"
#include "tests/service/api_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

class TestGroupApi : public ApiTest {
    Q_OBJECT

private Q_SLOTS:
    void ownAndSharedFamilyGroups()
    {
        fx.service().route("GET", "/v1/groups", [](const FamilyRequest &request) {
            const QString family = request.queryValue("family");
            const QJsonObject group{{"id", family.isEmpty() ? "g-own" : "g-shared"}, {"name", "Nhà"}};
            return FamilyReply::json(QJsonObject{{"canEdit", family.isEmpty()}, {"groups", QJsonArray{group}}});
        });
        const GroupApi api(fx.client());
        const QList<FamilyGroup> own = runTask(api.groups());
        QCOMPARE(fx.service().lastRequest().method, QByteArray("GET"));
        QVERIFY(fx.service().lastRequest().query.isEmpty());
        QCOMPARE(own.size(), 1);
        QCOMPARE(own.at(0).id, QStringLiteral("g-own"));
        QVERIFY(own.at(0).canEdit);
        QVERIFY(!own.at(0).familyId);

        const QList<FamilyGroup> shared = runTask(api.groups(QStringLiteral("fam-2")));
        QCOMPARE(fx.service().lastRequest().queryValue("family"), QStringLiteral("fam-2"));
        QCOMPARE(shared.at(0).id, QStringLiteral("g-shared"));
        QCOMPARE(shared.at(0).familyId, std::optional<QString>("fam-2"));
        QVERIFY(!shared.at(0).canEdit);
    }

    // The group call's three requests: method, path, "family" query, body,
    // and the entry read from the reply.
    void groupCallRequests()
    {
        const QJsonObject entry{{"token", 42}, {"ice", QJsonArray{QJsonObject{{"urls", "stun:127.0.0.1:3478"}}}},
                                {"joined", true}, {"callId", "gc-1"}};
        fx.service().route("POST", "/v1/groups/g-7/call", FamilyReply::json(entry));
        fx.service().route("POST", "/v1/groups/g-7/call/gc-1/join", FamilyReply::json(QJsonObject{{"token", "t"}}));
        fx.service().route("POST", "/v1/groups/g-7/call/gc-1/decline", FamilyReply::empty());
        const GroupCallApi api(fx.client());

        const GroupCallEntry started = runTask(api.start(QStringLiteral("g-7"), false, std::nullopt));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/groups/g-7/call"));
        QCOMPARE(fx.service().lastRequest().json().toObject(), QJsonObject({{"video", false}}));
        QVERIFY(fx.service().lastRequest().query.isEmpty());
        QCOMPARE(started.token, QStringLiteral("42"));
        QCOMPARE(started.ice.size(), 1);
        QVERIFY(started.joined);

        const GroupCallEntry joined = runTask(api.join(QStringLiteral("g-7"), QStringLiteral("gc-1"), QStringLiteral("fam-2")));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/groups/g-7/call/gc-1/join"));
        QCOMPARE(fx.service().lastRequest().queryValue("family"), QStringLiteral("fam-2"));
        QCOMPARE(joined, (GroupCallEntry{QStringLiteral("t"), {}, false}));

        runTask(api.decline(QStringLiteral("g-7"), QStringLiteral("gc-1"), std::nullopt));
        QCOMPARE(fx.service().lastRequest().method, QByteArray("POST"));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/groups/g-7/call/gc-1/decline"));

        // An entry whose "ice" is not a list is refused.
        fx.service().route("POST", "/v1/groups/g-7/call", FamilyReply::json(QJsonObject{{"token", "t"}, {"ice", "stun"}}));
        const auto failure = failureOf(api.start(QStringLiteral("g-7"), true, std::nullopt));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
        // The call's socket address carries only the token.
        QCOMPARE(groupCallSocketUrl(QStringLiteral("t k")).path(), QStringLiteral("/v1/gcall/ws"));
    }

    void replyOfTheWrongShapeIsBadReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("group without id") << QByteArray("{\"groups\":[{\"name\":\"x\"}]}");
        QTest::newRow("empty reply") << QByteArray();
    }

    void replyOfTheWrongShapeIsBadReply()
    {
        QFETCH(QByteArray, body);
        fx.service().route("GET", "/v1/groups", FamilyReply::raw(200, body, "application/json"));
        const auto failure = failureOf(GroupApi(fx.client()).groups());
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }
};

QTEST_GUILESS_MAIN(TestGroupApi)
#include "tst_api_groups.moc"
