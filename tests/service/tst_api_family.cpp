#include "app/service/api/family_api.h"
#include "tests/service/api_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

class TestFamilyApi : public ApiTest {
    Q_OBJECT

    FamilyApi api() const { return FamilyApi(fx.client()); }
    FamilyRequest last() { return fx.service().lastRequest(); }

private Q_SLOTS:
    void memberChangesPutOneMember_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("name") << 0 << QJsonObject{{"name", "Bà Lan"}};
        QTest::newRow("features") << 1 << QJsonObject{{"perms", QJsonArray{"calls", "shots"}}};
        QTest::newRow("all features") << 2 << QJsonObject{{"perms", QJsonValue::Null}};
        QTest::newRow("scope") << 3
                               << QJsonObject{{"scope", QJsonObject{{"children", QJsonArray{"Minh"}}, {"devices", QJsonArray{"d1"}}}}};
        QTest::newRow("everything") << 4 << QJsonObject{{"scope", QJsonValue::Null}};
    }

    void memberChangesPutOneMember()
    {
        QFETCH(int, which);
        QFETCH(QJsonObject, body);
        fx.service().route("PUT", "/v1/family/members/uid-7", FamilyReply::empty());
        const QString uid = QStringLiteral("uid-7");
        switch (which) {
        case 0: runTask(api().setMemberName(uid, QStringLiteral("Bà Lan"))); break;
        case 1: runTask(api().setMemberPermissions(uid, QStringList{"calls", "shots"})); break;
        case 2: runTask(api().setMemberPermissions(uid, std::nullopt)); break;
        case 3: runTask(api().setMemberScope(uid, AccessScope{{"Minh"}, {"d1"}})); break;
        default: runTask(api().setMemberScope(uid, std::nullopt)); break;
        }
        QCOMPARE(last().method, QByteArray("PUT"));
        QCOMPARE(last().path, QStringLiteral("/v1/family/members/uid-7"));
        QCOMPARE(last().json(), QJsonValue(body));
    }

    void joinAndInvitationAnswers()
    {
        fx.service().route("POST", "/v1/family/join", FamilyReply::empty());
        runTask(api().join(QStringLiteral(" AB12 ")));
        QCOMPARE(last().path, QStringLiteral("/v1/family/join"));
        QCOMPARE(last().json(), QJsonValue(QJsonObject{{"code", " AB12 "}}));

        fx.service().route("POST", "/v1/family/invitations/inv-1/accept", FamilyReply::empty());
        fx.service().route("POST", "/v1/family/invitations/inv-1/decline", FamilyReply::empty());
        runTask(api().answerInvitation(QStringLiteral("inv-1"), true));
        QCOMPARE(last().path, QStringLiteral("/v1/family/invitations/inv-1/accept"));
        QVERIFY(last().body.isEmpty());
        runTask(api().answerInvitation(QStringLiteral("inv-1"), false));
        QCOMPARE(last().path, QStringLiteral("/v1/family/invitations/inv-1/decline"));
    }

    void joinRefusalKeepsTheServiceWords()
    {
        fx.service().route("POST", "/v1/family/join", FamilyReply::error(404, QStringLiteral("Mã không đúng")));
        const auto failure = failureOf(api().join(QStringLiteral("X")));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::notFound);
        QCOMPARE(failure->message, QStringLiteral("Mã không đúng"));
    }

    void invitationsAreRead()
    {
        fx.service().state().invitations = QJsonArray{QJsonObject{{"id", "inv-1"}, {"role", "view"}, {"fromName", "An"}}};
        const QList<FamilyInvitation> list = runTask(api().invitations());
        QCOMPARE(last().method, QByteArray("GET"));
        QCOMPARE(last().path, QStringLiteral("/v1/family/invitations"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).id, QStringLiteral("inv-1"));
        QVERIFY(list.at(0).role == MemberRole::view);
    }

    void invitationsOfTheWrongShapeAreBadReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("list is a text") << QByteArray("{\"invitations\":\"x\"}");
        QTest::newRow("item not an object") << QByteArray("{\"invitations\":[1]}");
        QTest::newRow("item without id") << QByteArray("{\"invitations\":[{\"role\":\"view\"}]}");
    }

    void invitationsOfTheWrongShapeAreBadReply()
    {
        QFETCH(QByteArray, body);
        fx.service().route("GET", "/v1/family/invitations", FamilyReply::raw(200, body, "application/json"));
        const auto failure = failureOf(api().invitations());
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }
};

QTEST_GUILESS_MAIN(TestFamilyApi)
#include "tst_api_family.moc"
