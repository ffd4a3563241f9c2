#include "app/service/api/group_api.h"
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
