#include "app/service/family_store.h"
#include "app/family/family_groups_controller.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

QString frame(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

using Call = FamilyGroupsController::OngoingCall;

} // namespace

class TestFamilyGroups : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealtimeFixture> fx;
    std::unique_ptr<SignedInSession> session;
    FamilyStore *store = nullptr;

    // Frames go the whole way: the double's socket, the dispatch, the
    // store's group event stream, the controller.
    void push(const QJsonObject &o) { QVERIFY(fx->pushAndSettle(*session, frame(o))); }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }
    void init()
    {
        fx->service->state() = ServiceFamilyState::seeded();
        fx->service->routes().clear();
        fx->service->route("GET", "/v1/groups", FamilyReply::json(QJsonObject{{"canEdit", true}, {"groups", QJsonArray{}}}));
        session = fx->makeSession();
        store = &session->store();
        QVERIFY(fx->connectSession(*session));
    }
    void cleanup()
    {
        store = nullptr;
        session.reset();
    }

    void callFrames_data()
    {
        QTest::addColumn<QList<QJsonObject>>("frames");
        QTest::addColumn<std::optional<Call>>("recorded");
        const QJsonObject ring{{"t", "gcall"}, {"op", "ring"}, {"groupId", 7}, {"callId", "c1"}, {"by", "Hoa"}};
        QJsonObject voice = ring;
        voice.insert("video", false);
        QJsonObject numericCallId = ring;
        numericCallId.insert("callId", 12);
        QTest::newRow("ring without video: a video call") << QList<QJsonObject>{ring} << std::optional<Call>{Call{"Hoa", "c1", true}};
        QTest::newRow("ring with video false: a voice call") << QList<QJsonObject>{voice} << std::optional<Call>{Call{"Hoa", "c1", false}};
        QTest::newRow("a call id that is no text: nothing") << QList<QJsonObject>{numericCallId} << std::optional<Call>{};
        QTest::newRow("end of the call")
            << QList<QJsonObject>{ring, {{"t", "gcall"}, {"op", "end"}, {"groupId", "7"}, {"callId", "c1"}}} << std::optional<Call>{};
        QTest::newRow("end of another call leaves it")
            << QList<QJsonObject>{ring, {{"t", "gcall"}, {"op", "end"}, {"groupId", 7}, {"callId", "c2"}}}
            << std::optional<Call>{Call{"Hoa", "c1", true}};
    }
    void callFrames()
    {
        QFETCH(QList<QJsonObject>, frames);
        QFETCH(std::optional<Call>, recorded);
        FamilyGroupsController &groups = familyGroupsOf(*session);
        QList<GroupCallEvent> passedOn;
        connect(&groups, &FamilyGroupsController::groupCallEvents, this, [&](const GroupCallEvent &e) { passedOn << e; });
        for (const QJsonObject &f : frames)
            push(f);
        // Every call frame reaches the group-call screens, as it came.
        QCOMPARE(passedOn.size(), frames.size());
        const QJsonObject &last = frames.last();
        QCOMPARE(passedOn.last().op, last.value("op").toString());
        QCOMPARE(passedOn.last().groupId, QStringLiteral("7"));
        QCOMPARE(passedOn.last().callId,
                 last.value("callId").isString() ? std::optional<QString>(last.value("callId").toString()) : std::nullopt);
        QCOMPARE(passedOn.last().by, last.value("by").toString());
        if (recorded)
            QCOMPARE(groups.ongoingCalls.value("7"), *recorded);
        else
            QVERIFY(!groups.ongoingCalls.contains("7"));
    }

    void chatFramesCountUnreadOutsideTheOpenChat()
    {
        FamilyGroupsController &groups = familyGroupsOf(*session);
        groups.openGroupId = QStringLiteral("g1");
        QSignalSpy messages(&groups, &FamilyGroupsController::chatMessages);
        push({{"t", "gchat"}, {"message", QJsonObject{{"id", "m1"}, {"groupId", "g1"}, {"text", "hi"}}}});
        QCOMPARE(groups.unreadCounts.value("g1"), 0);
        push({{"t", "gchat"}, {"message", QJsonObject{{"id", "m2"}, {"groupId", "g2"}, {"text", "hello"}}}});
        push({{"t", "gchat"}, {"message", "not an object"}});
        QCOMPARE(groups.unreadCounts.value("g2"), 1);
        QCOMPARE(groups.totalUnread(), 1);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().first().value<ChatMessage>().text, QStringLiteral("hello"));
    }

    void groupsFrameReloadsOnlyAfterTheFirstLoad()
    {
        FamilyGroupsController &groups = familyGroupsOf(*session);
        auto loads = [&] {
            int n = 0;
            for (const FamilyRequest &r : fx->service->requests())
                n += r.method == "GET" && r.path == QLatin1String("/v1/groups");
            return n;
        };
        const int before = loads();
        push({{"t", "groups"}});
        QTest::qWait(50);
        QCOMPARE(loads(), before);
        tlmtest::runTask(loadGroups(groups));
        QVERIFY(groups.loaded);
        fx->service->route("GET", "/v1/groups",
                           FamilyReply::json(QJsonObject{{"canEdit", false}, {"groups", QJsonArray{QJsonObject{{"id", "g9"}}}}}));
        push({{"t", "groups"}});
        QTRY_COMPARE(groups.groups.size(), 1);
        QCOMPARE(groups.groups.first().id, QStringLiteral("g9"));
        QVERIFY(groups.groups.first().joined); // absent "joined" reads as joined
        QVERIFY(!groups.groups.first().canEdit);
    }

    void malformedGroupEntries_data()
    {
        QTest::addColumn<QJsonObject>("group");
        QTest::newRow("group without id") << QJsonObject{{"name", "x"}};
        QTest::newRow("parent without uid") << QJsonObject{{"id", "g"}, {"parents", QJsonArray{QJsonObject{{"name", "P"}}}}};
        QTest::newRow("pending without id") << QJsonObject{{"id", "g"}, {"pending", QJsonArray{QJsonObject{{"name", "tab"}}}}};
        QTest::newRow("child device without id")
            << QJsonObject{{"id", "g"}, {"children", QJsonArray{QJsonObject{{"child", "Minh"}, {"devices", QJsonArray{QJsonObject{}}}}}}};
    }
    void malformedGroupEntries()
    {
        QFETCH(QJsonObject, group);
        QVERIFY_THROWS_EXCEPTION(MalformedGroupsError, parseFamilyGroups(QJsonObject{{"groups", QJsonArray{group}}}, std::nullopt));
    }

    void groupRecord()
    {
        const QJsonObject json{{"id", "g1"},
                               {"name", "Family"},
                               {"joined", false},
                               {"parents", QJsonArray{QJsonObject{{"uid", "p1"}}}},
                               {"children", QJsonArray{QJsonObject{{"child", "Minh"}, {"devices", QJsonArray{QJsonObject{{"id", "d1"}}}}}}},
                               {"last", QJsonObject{{"id", "m"}, {"groupId", "g1"}, {"text", "hi"}}}};
        const QList<FamilyGroup> groups = parseFamilyGroups(QJsonObject{{"canEdit", true}, {"groups", QJsonArray{json}}}, QStringLiteral("fam-2"));
        QCOMPARE(groups.size(), 1);
        const FamilyGroup &g = groups.first();
        QCOMPARE(g.familyId, QStringLiteral("fam-2"));
        QVERIFY(!g.joined);
        QVERIFY(g.canEdit);
        QCOMPARE(g.parents.first(), (GroupParent{"p1", ""}));
        QCOMPARE(g.children.first(), (GroupChild{"Minh", {"d1"}}));
        QCOMPARE(g.last->text, QStringLiteral("hi"));
    }
};

QTEST_MAIN(TestFamilyGroups)
#include "tst_family_groups.moc"
