/*
 * Runs the family groups code against a service double, at three levels: the JSON readers, the
 * groups controller fed by realtime frames, and the screens for list, editor and chat. Reader
 * tests call parseFamilyGroups() and parseChatMessage() directly. Controller tests push frames
 * through the session that init() makes and connects for each run, then look at the controller's
 * fields and signals. Screen tests begin with app->reset(), drive widgets by object name, and
 * check both what is shown and which requests reached the double. Both kinds share one double, so
 * init() restores its state and routes before each test or data row. Replies and reloads arrive
 * through the event loop, which is why results are mostly awaited with QTRY macros.
 */
#include "app/service/family_store.h"
#include "app/family/family_groups_controller.h"
#include "app/family/family_groups_screen.h"
#include "app/family/group_chat_screen.h"
#include "app/family/group_editor_screen.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "tests/family/family_screens_fixture.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include "tests/service/realtime_fixture.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Compact output puts the whole object on one line of text, without line breaks or indentation.
QString frame(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

using Call = FamilyGroupsController::OngoingCall;

} // namespace

class TestFamilyGroups : public QObject {
    Q_OBJECT
private:
    // The app as assembled, for the screens; its double and client serve
    // the controller tests too.
    std::unique_ptr<FamilyScreensFixture> app;
    // Not owned: this is the object held by app, seen as a RealtimeFixture. It is set once in
    // initTestCase() and stays valid until app is reset at the end of the run.
    RealtimeFixture *fx = nullptr;
    // A session apart from app->session, made in init() and destroyed in cleanup(), so controller
    // state does not carry over from one data row to the next.
    std::unique_ptr<SignedInSession> session;
    // Points into session, so it must not outlive it.
    FamilyStore *store = nullptr;

    // Frames go the whole way: the double's socket, the dispatch, the
    // store's group event stream, the controller.
    void push(const QJsonObject &o) { QVERIFY(fx->pushAndSettle(*session, frame(o))); }

    // Candidate parents parent-3 .. parent-<lastParent> (after parent-1 and
    // parent-2), and in place of the candidate devices the given ones; the
    // groups load again.
    void addCandidates(int lastParent, const std::optional<QJsonArray> &devices = std::nullopt)
    {
        // A reference into the double, so the insert at the end changes what the service will
        // answer.
        QJsonObject &state = app->players->chats.groups();
        // value() and toArray() hand out copies. The changed array therefore has to go back into
        // candidates, and candidates back into state; without either insert the double would keep
        // its old list.
        QJsonObject candidates = state.value("candidates").toObject();
        QJsonArray parents = candidates.value("parents").toArray();
        // With lastParent 9 this appends seven entries, parent-3 to parent-9, and with 7 it
        // appends five. A value below 3 appends none.
        for (int i = 3; i <= lastParent; ++i)
            parents.append(QJsonObject{{"uid", QStringLiteral("parent-%1").arg(i)}, {"name", QStringLiteral("P%1").arg(i)}});
        candidates.insert("parents", parents);
        if (devices)
            candidates.insert("devices", *devices);
        state.insert("candidates", candidates);
        // The controller keeps the candidates of its last load, so an editor opened afterwards
        // sees the new ones only once this load has finished.
        tlmtest::runTask(loadGroups(app->groups()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before the fixture is built, so that standard paths asked for from then on lie in
        // Qt's test locations and not among the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        app = std::make_unique<FamilyScreensFixture>();
        // If this fails, Qt Test runs none of the test functions, so they may use fx without a
        // null check.
        QVERIFY2(app->isValid(), qPrintable(app->tls.errorText()));
        fx = app.get();
    }
    void cleanupTestCase() { app.reset(); }
    // Qt Test calls this before each test function and again before each row of a data-driven one.
    void init()
    {
        // The controller tests count the requests of their own session.
        app->session->close();
        // The double outlives the single test, so changed groups and leftover routes have to go
        // before the new session connects.
        fx->service->state() = ServiceFamilyState::seeded();
        fx->service->routes().clear();
        // Gives the controller tests an empty but editable group list. Tests that rely on the
        // seeded groups call app->reset() first.
        fx->service->route("GET", "/v1/groups", FamilyReply::json(QJsonObject{{"canEdit", true}, {"groups", QJsonArray{}}}));
        session = fx->makeSession(1.0);
        store = &session->store();
        // push() needs a connected socket, so a failed connection ends the test here and not later
        // with a missing frame.
        QVERIFY(fx->connectSession(*session));
    }
    void cleanup()
    {
        // Cleared before the session goes, so the pointer does not dangle between two tests.
        store = nullptr;
        session.reset();
    }

    // Each row is a sequence of frames and the call that should be on record for group 7
    // afterwards; an empty optional means no record at all.
    void callFrames_data()
    {
        QTest::addColumn<QList<QJsonObject>>("frames");
        QTest::addColumn<std::optional<Call>>("recorded");
        const QJsonObject ring{{"t", "gcall"}, {"op", "ring"}, {"groupId", 7}, {"callId", "c1"}, {"by", "Hoa"}};
        QJsonObject voice = ring;
        voice.insert("video", false);
        QJsonObject numericCallId = ring;
        // The id 12 is a JSON number. It must not be turned into the text "12" and recorded.
        numericCallId.insert("callId", 12);
        // The ring frame has no "video" key, and the missing key counts as true. The next row
        // shows that an explicit false is what makes a voice call.
        QTest::newRow("ring without video: a video call") << QList<QJsonObject>{ring} << std::optional<Call>{Call{"Hoa", "c1", true}};
        QTest::newRow("ring with video false: a voice call") << QList<QJsonObject>{voice} << std::optional<Call>{Call{"Hoa", "c1", false}};
        QTest::newRow("a call id that is no text: nothing") << QList<QJsonObject>{numericCallId} << std::optional<Call>{};
        // The ring names the group with the number 7, the end with the text "7". The record goes
        // away only if both forms lead to the same key.
        QTest::newRow("end of the call")
            << QList<QJsonObject>{ring, {{"t", "gcall"}, {"op", "end"}, {"groupId", "7"}, {"callId", "c1"}}} << std::optional<Call>{};
        // The end carries c2 while c1 is on record. The call id has to match, or a late end of an
        // older call would wipe out the current one.
        QTest::newRow("end of another call leaves it")
            << QList<QJsonObject>{ring, {{"t", "gcall"}, {"op", "end"}, {"groupId", 7}, {"callId", "c2"}}}
            << std::optional<Call>{Call{"Hoa", "c1", true}};
    }
    void callFrames()
    {
        QFETCH(QList<QJsonObject>, frames);
        QFETCH(std::optional<Call>, recorded);
        // The controller is fetched and connected before the first push, so no event is missed.
        FamilyGroupsController &groups = familyGroupsOf(*session);
        QList<GroupCallEvent> passedOn;
        connect(&groups, &FamilyGroupsController::groupCallEvents, this, [&](const GroupCallEvent &e) { passedOn << e; });
        for (const QJsonObject &f : frames)
            push(f);
        // Every call frame reaches the group-call screens, as it came.
        QCOMPARE(passedOn.size(), frames.size());
        const QJsonObject &last = frames.last();
        // Only the last event is compared in detail; the count above covers the earlier ones. In
        // the two end rows that is the end frame, in the others the ring.
        QCOMPARE(passedOn.last().op, last.value("op").toString());
        QCOMPARE(passedOn.last().groupId, QStringLiteral("7"));
        // A call id that is not text is passed on as an empty optional: "c1" arrives as "c1", the
        // number 12 as std::nullopt.
        QCOMPARE(passedOn.last().callId,
                 last.value("callId").isString() ? std::optional<QString>(last.value("callId").toString()) : std::nullopt);
        // End frames have no "by". toString() on the missing value gives an empty string, and the
        // event is expected to hold the same.
        QCOMPARE(passedOn.last().by, last.value("by").toString());
        // With no call expected the key itself must be absent; a default-made entry left under "7"
        // would fail.
        if (recorded)
            QCOMPARE(groups.ongoingCalls.value("7"), *recorded);
        else
            QVERIFY(!groups.ongoingCalls.contains("7"));
    }

    void chatFramesCountUnreadOutsideTheOpenChat()
    {
        FamilyGroupsController &groups = familyGroupsOf(*session);
        // Marks g1 as the chat on display, which is what keeps its messages from being counted as
        // unread.
        groups.openGroupId = QStringLiteral("g1");
        QSignalSpy messages(&groups, &FamilyGroupsController::chatMessages);
        push({{"t", "gchat"}, {"message", QJsonObject{{"id", 1}, {"groupId", "g1"}, {"text", "hi"}}}});
        // value() gives 0 for a missing key too, so this holds whether or not the controller keeps
        // an entry for g1.
        QCOMPARE(groups.unreadCounts.value("g1"), 0);
        push({{"t", "gchat"}, {"message", QJsonObject{{"id", 2}, {"groupId", "g2"}, {"text", "hello"}}}});
        // A message that is not an object must be dropped without a count and without a signal.
        push({{"t", "gchat"}, {"message", "not an object"}});
        QCOMPARE(groups.unreadCounts.value("g2"), 1);
        QCOMPARE(groups.totalUnread(), 1);
        // Three frames went in and two signals came out: the message for the open chat is
        // announced although it is not counted, and the malformed one is not announced.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last().first().value<ChatMessage>().text, QStringLiteral("hello"));
    }

    // Before the first load a "groups" frame must not cause a request; after it, the same frame
    // must fetch the list again.
    void groupsFrameReloadsOnlyAfterTheFirstLoad()
    {
        FamilyGroupsController &groups = familyGroupsOf(*session);
        auto loads = [&] {
            int n = 0;
            // The comparison yields 0 or 1, so n grows by one for each matching request.
            for (const FamilyRequest &r : fx->service->requests())
                n += r.method == "GET" && r.path == QLatin1String("/v1/groups");
            return n;
        };
        // Later counts are compared with this one, so requests made while the session was set up
        // do not matter.
        const int before = loads();
        push({{"t", "groups"}});
        // A request that should not happen gives nothing to wait for, so the test allows it 50 ms
        // to show up.
        QTest::qWait(50);
        QCOMPARE(loads(), before);
        tlmtest::runTask(loadGroups(groups));
        QVERIFY(groups.loaded);
        // The new answer differs from the one in init() in both canEdit and the list, so a reload
        // can be seen in the controller's groups.
        fx->service->route("GET", "/v1/groups",
                           FamilyReply::json(QJsonObject{{"canEdit", false}, {"groups", QJsonArray{QJsonObject{{"id", "g9"}}}}}));
        push({{"t", "groups"}});
        QTRY_COMPARE(groups.groups.size(), 1);
        QCOMPARE(groups.groups.first().id, QStringLiteral("g9"));
        QVERIFY(groups.groups.first().joined); // absent "joined" reads as joined
        // The group entry has no canEdit of its own; the false comes from the reply around it.
        QVERIFY(!groups.groups.first().canEdit);
    }

    void malformedGroupEntries_data()
    {
        QTest::addColumn<QJsonObject>("group");
        QTest::newRow("group without id") << QJsonObject{{"name", "x"}};
        // In this row and the next two the group has its id, so the nested entry is what makes the
        // read fail.
        QTest::newRow("parent without uid") << QJsonObject{{"id", "g"}, {"parents", QJsonArray{QJsonObject{{"name", "P"}}}}};
        QTest::newRow("pending without id") << QJsonObject{{"id", "g"}, {"pending", QJsonArray{QJsonObject{{"name", "tab"}}}}};
        QTest::newRow("child device without id")
            << QJsonObject{{"id", "g"}, {"children", QJsonArray{QJsonObject{{"child", "Minh"}, {"devices", QJsonArray{QJsonObject{}}}}}}};
    }
    void malformedGroupEntries()
    {
        QFETCH(QJsonObject, group);
        // Missing ids are expected as MalformedGroupsError. Values of the wrong JSON type are
        // tested against RecordTypeError in groupListRecord().
        QVERIFY_THROWS_EXCEPTION(MalformedGroupsError, parseFamilyGroups(QJsonObject{{"groups", QJsonArray{group}}}, std::nullopt));
    }

    void groupRecord()
    {
        const QJsonObject json{{"id", "g1"},
                               {"name", "Family"},
                               {"joined", false},
                               {"parents", QJsonArray{QJsonObject{{"uid", "p1"}}}},
                               {"children", QJsonArray{QJsonObject{{"child", "Minh"}, {"devices", QJsonArray{QJsonObject{{"id", "d1"}}}}}}},
                               {"last", QJsonObject{{"id", 8}, {"groupId", "g1"}, {"text", "hi"}}}};
        // The family id is not part of the JSON: it is passed in by the caller and stamped on the
        // group. canEdit likewise comes from the reply and not from the group entry.
        const QList<FamilyGroup> groups = parseFamilyGroups(QJsonObject{{"canEdit", true}, {"groups", QJsonArray{json}}}, QStringLiteral("fam-2"));
        QCOMPARE(groups.size(), 1);
        const FamilyGroup &g = groups.first();
        QCOMPARE(g.familyId, QStringLiteral("fam-2"));
        QVERIFY(!g.joined);
        QVERIFY(g.canEdit);
        // The parent entry has only a uid; the missing name becomes an empty text and is no error.
        QCOMPARE(g.parents.first(), (GroupParent{"p1", ""}));
        QCOMPARE(g.children.first(), (GroupChild{"Minh", {"d1"}}));
        QCOMPARE(g.last->text, QStringLiteral("hi"));
    }

    void chatMessageRecord_data()
    {
        QTest::addColumn<QJsonObject>("json");
        // When this is true the id and fromChild columns are mere fillers, as the test returns
        // before comparing them.
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("fromChild");
        // JSON does not tell 12.0 from 12, so a whole number is accepted in either spelling, while
        // the text "12" in the next row is refused.
        QTest::newRow("12.0 is 12") << QJsonObject{{"id", 12.0}, {"from", "child"}} << false << qint64(12) << true;
        QTest::newRow("\"12\" fails") << QJsonObject{{"id", "12"}} << true << qint64(0) << false;
        QTest::newRow("no id fails") << QJsonObject{{"text", "hi"}} << true << qint64(0) << false;
        QTest::newRow("a number as text fails") << QJsonObject{{"id", 1}, {"text", 5}} << true << qint64(0) << false;
        QTest::newRow("a number as device id fails") << QJsonObject{{"id", 1}, {"deviceId", 5}} << true << qint64(0) << false;
        QTest::newRow("from parent") << QJsonObject{{"id", 3}, {"from", "parent"}} << false << qint64(3) << false;
        // The comparison is exact: "Child" with a capital is not "child", so the message does not
        // count as the child's.
        QTest::newRow("from Child") << QJsonObject{{"id", 3}, {"from", "Child"}} << false << qint64(3) << false;
        // A "fromChild" key in the JSON is ignored. With no "from" given, the field stays false
        // even though the key says true.
        QTest::newRow("the old key") << QJsonObject{{"id", 3}, {"fromChild", true}} << false << qint64(3) << false;
        // An explicit null is treated like a missing key, unlike the number 5 in the rows above,
        // which fails.
        QTest::newRow("null texts take defaults") << QJsonObject{{"id", 4}, {"text", QJsonValue::Null}, {"uid", QJsonValue::Null}} << false << qint64(4) << false;
    }
    void chatMessageRecord()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, fails);
        QFETCH(qint64, id);
        QFETCH(bool, fromChild);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(RecordTypeError, parseChatMessage(json));
            return;
        }
        const ChatMessage m = parseChatMessage(json);
        QCOMPARE(m.id, id);
        QCOMPARE(m.fromChild, fromChild);
        // None of the rows that succeed carries a text, so the default, an empty string, is
        // expected in all of them.
        QCOMPARE(m.text, QString());
    }

    void chatMessageTime()
    {
        const QDateTime before = QDateTime::currentDateTime();
        // An unreadable time falls back to the current one. The two clock readings are taken
        // moments apart, hence the tolerance of less than two seconds in either direction.
        QVERIFY(qAbs(parseChatMessage({{"id", 1}, {"at", "yesterday"}}).at.secsTo(before)) < 2);
        const ChatMessage m = parseChatMessage({{"id", 1}, {"at", "2026-03-01T10:00:00Z"}});
        // QDateTime compares the moment and not the zone, so this holds in whatever time zone the
        // test runs. The next check is the one that shows the conversion to local time.
        QCOMPARE(m.at, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(m.at.timeSpec(), Qt::LocalTime);
    }

    // Covers how lenient the list reader is: a missing or null list is empty, while a value of the
    // wrong type fails the whole read.
    void groupListRecord_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("count");   // -1: the read fails
        QTest::addColumn<bool>("canEdit");
        const QJsonArray one{QJsonObject{{"id", "g"}}};
        QTest::newRow("canEdit true") << QJsonObject{{"canEdit", true}, {"groups", one}} << 1 << true;
        // Only the JSON value true grants editing. The text "true" and the number 1 read as false
        // and are no error.
        QTest::newRow("canEdit \"true\"") << QJsonObject{{"canEdit", "true"}, {"groups", one}} << 1 << false;
        QTest::newRow("canEdit 1") << QJsonObject{{"canEdit", 1}, {"groups", one}} << 1 << false;
        QTest::newRow("groups missing") << QJsonObject{{"canEdit", true}} << 0 << true;
        QTest::newRow("groups null") << QJsonObject{{"groups", QJsonValue::Null}} << 0 << false;
        QTest::newRow("groups empty") << QJsonObject{{"groups", QJsonArray{}}} << 0 << false;
        QTest::newRow("groups an object") << QJsonObject{{"groups", QJsonObject{}}} << -1 << false;
        // The first element is valid, yet one bad element makes the whole list fail; it is not
        // skipped.
        QTest::newRow("an element not an object") << QJsonObject{{"groups", QJsonArray{QJsonObject{{"id", "g"}}, "g2"}}} << -1 << false;
        QTest::newRow("a name that is a number") << QJsonObject{{"groups", QJsonArray{QJsonObject{{"id", "g"}, {"name", 4}}}}} << -1 << false;
    }
    void groupListRecord()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, count);
        QFETCH(bool, canEdit);
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(RecordTypeError, parseFamilyGroups(reply, std::nullopt));
            return;
        }
        const QList<FamilyGroup> groups = parseFamilyGroups(reply, std::nullopt);
        QCOMPARE(groups.size(), count);
        // canEdit is a field of each group, so rows with a count of 0 check the size alone.
        for (const FamilyGroup &g : groups)
            QCOMPARE(g.canEdit, canEdit);
    }

    void loadReadsCandidatesAndSharedFamilies()
    {
        app->reset();
        FamilyGroupsController &groups = app->groups();
        // Nothing is loaded by hand here: after app->reset() the controller already holds the
        // seeded groups and candidates.
        QCOMPARE(groups.me, QStringLiteral("parent-1"));
        QVERIFY(groups.canEdit);
        QCOMPARE(groups.candidates.parents.size(), 2);
        QCOMPARE(groups.candidates.devices.size(), 3);
        QStringList ids;
        for (const FamilyGroup &g : groups.groups)
            ids << g.id + QLatin1Char('@') + g.familyId.value_or("own");
        // The shared family's group that the parent has not joined is left out.
        QCOMPARE(ids, (QStringList{"grp-home@own", "grp-parents@own", "grp-tran@fam-tran"}));
        // A failing shared family is left out; the own groups still load.
        app->players->chats.refusedFamilies() << "fam-tran";
        tlmtest::runTask(loadGroups(groups));
        // Of the three groups above, grp-tran is gone and the two own ones remain.
        QCOMPARE(groups.groups.size(), 2);
        QCOMPARE(groups.error, std::nullopt);
        // A failing own load keeps the groups and sets the error.
        app->players->chats.listRefusal() = QStringLiteral("Groups are resting.");
        tlmtest::runTask(loadGroups(groups));
        QCOMPARE(groups.groups.size(), 2);
        QCOMPARE(groups.error, QStringLiteral("Groups are resting."));
        // The shared family's requests carry "family"; its group's chat too.
        QVERIFY(!app->requestsTo("GET", "/v1/groups").isEmpty());
        bool asked = false;
        // Both own and shared lists are requested from this path, so it is enough that one of the
        // requests names the family.
        for (const FamilyRequest &r : app->requestsTo("GET", "/v1/groups"))
            asked = asked || r.queryValue("family") == QLatin1String("fam-tran");
        QVERIFY(asked);
    }

    // A reply that arrives after the session has closed must not change the controller any more.
    void teardownStopsALateLoad()
    {
        app->reset();
        FamilyGroupsController &groups = app->groups();
        // A copy of the list, unaffected by whatever the controller does later.
        const QList<FamilyGroup> before = groups.groups;
        // If it were applied, this reply would empty the list and turn canEdit off, so both checks
        // at the end would notice it. The delay of 300 ms leaves time to close the session first.
        app->service->route("GET", "/v1/groups",
                            FamilyReply::json(QJsonObject{{"canEdit", false}, {"groups", QJsonArray{}}}).delayed(300));
        // Kept in a variable so the task stays in hand while its reply is outstanding.
        auto late = loadGroups(groups);
        // Long enough for the request to go out, and well short of the 300 ms after which the
        // reply comes.
        QTest::qWait(50);
        QVERIFY(app->session->controllers().contains(&groups));
        app->session->close();
        QVERIFY(groups.isDisposed());
        // Together with the 50 ms before, this passes the 300 ms mark, so the late reply has had
        // its chance.
        QTest::qWait(400);
        QCOMPARE(groups.groups, before);
        QVERIFY(groups.canEdit);
        app->reset();
    }

    void groupsScreen()
    {
        app->reset();
        // Sent before the list is opened, so the badge has to come from the count the controller
        // already holds and not from a frame the screen sees itself.
        app->players->chats.childSaysInGroup("grp-parents", "Minh", "psst");
        QTRY_COMPARE(app->groups().unreadCounts.value("grp-parents"), 1);
        QVERIFY(app->click("groupsButton"));
        auto *screen = app->find<FamilyGroupsScreen>("familyGroupsScreen");
        QVERIFY(screen);
        // Watches the model for the rest of the test and reports a broken model rule, such as
        // wrong row signals, as a test failure.
        QAbstractItemModelTester tester(&screen->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_VERIFY(app->find("group:grp-home"));
        QVERIFY(app->find("groupCreate"));
        // The proposal row above its group, the badge on the unread group.
        QWidget *proposal = app->find("groupProposal:grp-home:dev-tablet-lan");
        QVERIFY(proposal);
        QCOMPARE(proposal->findChild<QLabel *>("proposalText")->text(),
                 QStringLiteral("New device of Lan: Lan's tablet. Add it to \"Whole family\"?"));
        QCOMPARE(app->find("group:grp-parents")->findChild<QLabel *>("groupUnread")->text(), QStringLiteral("1"));
        QCOMPARE(app->find("group:grp-home")->findChild<QLabel *>("groupSubtitle")->text(), QStringLiteral("Parent: Pizza it is."));
        // Each group has a circular avatar; the proposal card has the devices
        // icon beside its text and its two buttons below it, at the end.
        auto *avatar = app->find("group:grp-home")->findChild<LetterAvatar *>("groupAvatar");
        QVERIFY(avatar && avatar->isVisible());
        QCOMPARE(avatar->shape(), LetterAvatar::Shape::circle);
        auto *icon = proposal->findChild<QLabel *>("proposalIcon");
        QVERIFY(icon && icon->isVisible() && !icon->pixmap().isNull());
        auto *text = proposal->findChild<QLabel *>("proposalText");
        auto *skipButton = proposal->findChild<QPushButton *>("proposalSkip");
        auto *addButton = proposal->findChild<QPushButton *>("proposalAdd");
        // Positions mean nothing until the card has been laid out, so the geometry checks wait for
        // a real width.
        QTRY_VERIFY(text->width() > 0);
        QVERIFY(icon->geometry().right() < text->geometry().left());
        QVERIFY(skipButton->geometry().top() > text->geometry().bottom());
        // An equal top edge puts both buttons in one row. The checks around it place that row
        // under the text, Skip before Add, and Add less than 40 pixels from the card's right edge.
        QCOMPARE(addButton->geometry().top(), skipButton->geometry().top());
        QVERIFY(skipButton->geometry().right() < addButton->geometry().left());
        QVERIFY(proposal->width() - addButton->geometry().right() < 40);
        app->shoot("groups-list");

        // Skip sends only "declined"; a refusal keeps the list and tells.
        app->service->route("PUT", "/v1/groups/grp-home", FamilyReply::error(400, "The group is locked."));
        proposal->findChild<QPushButton *>("proposalSkip")->click();
        QTRY_COMPARE(app->snackText(), QStringLiteral("The group is locked."));
        // The body must equal this object exactly, so a "devices" or "name" key sent along would
        // fail too.
        QCOMPARE(app->requestsTo("PUT", "/v1/groups/grp-home").last().json().toObject(),
                 (QJsonObject{{"declined", QJsonArray{"dev-tablet-lan"}}}));
        QVERIFY(app->find("groupProposal:grp-home:dev-tablet-lan"));
        // Add sends all the group's devices and the new one.
        app->service->routes().remove("PUT", "/v1/groups/grp-home");
        // Looked up afresh and not through the earlier pointer, because the list may have rebuilt
        // its rows in the meantime.
        app->find("groupProposal:grp-home:dev-tablet-lan")->findChild<QPushButton *>("proposalAdd")->click();
        QTRY_VERIFY(!app->find("groupProposal:grp-home:dev-tablet-lan"));
        // The list is sent complete: the two devices already in the group, then the tablet.
        // Sending the tablet alone would not name the ones to keep.
        QCOMPARE(app->requestsTo("PUT", "/v1/groups/grp-home").last().json().toObject(),
                 (QJsonObject{{"devices", QJsonArray{"dev-pc-minh", "dev-phone-lan", "dev-tablet-lan"}}}));

        // Refresh (and F5) reload without the progress mark.
        const int loads = int(app->requestsTo("GET", "/v1/groups").size());
        QVERIFY(app->click("groupsRefresh"));
        // Checked straight after the click, before the test waits for the reply, since that is
        // when a progress mark would show.
        QVERIFY(!app->find("groupsLoading"));
        QTRY_VERIFY(app->requestsTo("GET", "/v1/groups").size() > loads);
        QVERIFY(app->find("group:grp-home"));
        // Opening a chat clears the badge in the list.
        app->find("group:grp-parents")->findChild<QPushButton *>("groupOpen")->click();
        QTRY_VERIFY(app->find<GroupChatScreen>("groupChatScreen"));
        // Searched from the list screen itself, as the chat is open too by now. Without unread
        // messages the label shows an arrow in place of a number.
        QTRY_COMPARE(screen->findChild<QWidget *>("group:grp-parents")->findChild<QLabel *>("groupUnread")->text(), QStringLiteral("›"));
    }

    void groupsScreenForAMemberWhoMayNotEdit()
    {
        app->reset();
        QJsonObject &state = app->players->chats.groups();
        state.insert("canEdit", false);
        state.insert("groups", QJsonArray{});
        // Without this the shared family's group would still fill the list and the text for an
        // empty list would not appear.
        app->players->chats.refusedFamilies() << "fam-tran";
        QVERIFY(app->click("groupsButton"));
        QTRY_VERIFY(app->find<QLabel>("groupsEmpty"));
        QCOMPARE(app->find<QLabel>("groupsEmpty")->text(), QStringLiteral("You are not in any group yet. The family owner can add you to a group."));
        // Creating a group needs canEdit, so the button is missing altogether and not merely
        // disabled.
        QVERIFY(!app->find("groupCreate"));
        // A group whose canEdit is false shows no proposal rows.
        state.insert("groups", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "One"},
                                                      {"pending", QJsonArray{QJsonObject{{"id", "d9"}, {"name", "Tab"}, {"child", "Lan"}}}}}});
        // Sent over the double's realtime channel; the first load is done, so the frame makes the
        // controller fetch the changed list.
        app->service->realtime().push(QJsonObject{{"t", "groups"}});
        QTRY_VERIFY(app->find("group:g1"));
        QVERIFY(!app->find("groupProposal:g1:d9"));
        // A load error shows only while there are no groups.
        app->players->chats.listRefusal() = QStringLiteral("Groups are resting.");
        QVERIFY(app->click("groupsRefresh"));
        // The refused reload should leave the screen as it is, so there is no change to wait for,
        // only time to pass.
        QTest::qWait(300);
        QVERIFY(app->find("group:g1"));
        QVERIFY(!app->find("groupsEmpty"));
        // A successful load with no groups has to come first: a refusal keeps the groups already
        // held, and the error text shows only when there are none.
        state.insert("groups", QJsonArray{});
        app->players->chats.listRefusal().reset();
        QVERIFY(app->click("groupsRefresh"));
        QTRY_VERIFY(app->find<QLabel>("groupsEmpty"));
        app->players->chats.listRefusal() = QStringLiteral("Groups are resting.");
        QVERIFY(app->click("groupsRefresh"));
        // The error takes the place of the usual text in the same label.
        QTRY_COMPARE(app->find<QLabel>("groupsEmpty")->text(), QStringLiteral("Groups are resting."));
    }

    void editorCountsPeople()
    {
        app->reset();
        FamilyGroupsController &groups = app->groups();
        // The count: parents plus children by name in lower case.
        QList<GroupCandidateDevice> devices{{"a", "PC", "Minh", "windows"}, {"b", "Phone", "minh", "android"}, {"c", "Tab", "Lan", "ios"}};
        // One parent plus one child: "Minh" and "minh" are the same name in lower case, so devices
        // a and b are one person. In the next line two parents, Minh and Lan make 4.
        QCOMPARE(countGroupPeople({"p1"}, {"a", "b"}, devices), 2);
        QCOMPARE(countGroupPeople({"p1", "p2"}, {"a", "b", "c"}, devices), 4);
        // An id that is not among the devices has no child to count, so it adds nobody.
        QCOMPARE(countGroupPeople({}, {"x"}, devices), 0);

        QVERIFY(app->click("groupsButton"));
        QTRY_VERIFY(app->find("groupCreate"));
        QVERIFY(app->click("groupCreate"));
        auto *editor = app->find<GroupEditorScreen>("groupEditorScreen");
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLineEdit *>("groupName")->text(), QStringLiteral("Whole family"));
        // A new group starts with the signed-in parent ticked, and that parent is the one person
        // counted.
        QCOMPARE(editor->findChild<QLabel *>("groupPeopleCount")->text(), QStringLiteral("1 people"));
        QVERIFY(editor->findChild<QCheckBox *>("parent:parent-1")->isChecked());
        QVERIFY(editor->findChild<QCheckBox *>("parent:parent-1")->text().endsWith("(you)"));
        Q_UNUSED(groups);
    }

    void editorRefusesNineAndBlanks()
    {
        app->reset();
        // Seven more parents among the candidates: 8 parents and Minh make 9.
        addCandidates(9);
        // std::nullopt in place of a group makes this an editor for a new one.
        auto *editor = new GroupEditorScreen(app->groups(), std::nullopt);
        openAdaptiveScreen(editor, app->home);
        QTRY_VERIFY(editor->isVisible());
        // parent-1 is ticked from the start, so ticking parent-2 to parent-8 gives eight.
        for (int i = 2; i <= 8; ++i)
            editor->findChild<QCheckBox *>(QStringLiteral("parent:parent-%1").arg(i))->setChecked(true);
        QCOMPARE(editor->peopleCount(), 8);
        editor->findChild<QCheckBox *>("device:dev-pc-minh")->setChecked(true);
        QCOMPARE(editor->peopleCount(), 9);
        QLabel *count = editor->findChild<QLabel *>("groupPeopleCount");
        QCOMPARE(count->text(), QStringLiteral("9 people"));
        // Compared by colour name, so the two need to agree only in their red, green and blue
        // values.
        QCOMPARE(count->palette().color(count->foregroundRole()).name(), currentTheme().warning.name());
        app->shoot("group-editor-nine");
        // A blank name is refused first.
        editor->findChild<QLineEdit *>("groupName")->setText("   ");
        // Nine people are still ticked at this point, so the message shows which of the two rules
        // is checked first.
        editor->findChild<QPushButton *>("groupSave")->click();
        QCOMPARE(app->snackText(), QStringLiteral("Please name the group."));
        editor->findChild<QLineEdit *>("groupName")->setText("Big");
        editor->findChild<QPushButton *>("groupSave")->click();
        QCOMPARE(app->snackText(), QStringLiteral("A group can have at most 8 people."));
        QVERIFY(app->requestsTo("POST", "/v1/groups").isEmpty());
        // Eight save; the editor closes with the new group and its chat opens.
        editor->findChild<QCheckBox *>("parent:parent-8")->setChecked(false);
        QCOMPARE(count->palette().color(count->foregroundRole()).name() == currentTheme().warning.name(), false);
        editor->findChild<QPushButton *>("groupSave")->click();
        // A second click while it saves sends nothing.
        editor->findChild<QPushButton *>("groupSave")->click();
        // Called directly as well, so the guard against a second save cannot rest on the button
        // alone.
        editor->save();
        QTRY_COMPARE(app->requestsTo("POST", "/v1/groups").size(), 1);
        const QJsonObject body = app->requestsTo("POST", "/v1/groups").first().json().toObject();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Big"));
        // Parents 1 to 7: the signed-in parent is sent along with the others and not left for the
        // service to add.
        QCOMPARE(body.value("parents").toArray().size(), 7);
        QCOMPARE(body.value("devices").toArray(), (QJsonArray{"dev-pc-minh"}));
    }

    // Seven parents and two devices: the children's names decide whether they are one person.
    void editorCountsChildrenByTrimmedName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("people");
        QTest::newRow("spaces around") << "An" << " an " << 8;
        QTest::newRow("other case") << "An" << "AN" << 8;
        // Trimming covers tabs and line breaks and not just spaces. What remains, "An" and "an",
        // differs in case alone.
        QTest::newRow("tab and line break") << "An\t" << "\nan" << 8;
        QTest::newRow("two children") << "An" << "Binh" << 9;
        // Space inside a name is kept, so "An Le" and "AnLe" are two children and the count is 7 +
        // 2 = 9.
        QTest::newRow("inner space differs") << "An Le" << "AnLe" << 9;
    }
    void editorCountsChildrenByTrimmedName()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, people);
        app->reset();
        // The given devices replace the seeded ones, so the names under test are the only children
        // to choose from.
        addCandidates(7, QJsonArray{QJsonObject{{"id", "dev-a"}, {"name", "PC"}, {"child", first}, {"platform", "windows"}},
                                    QJsonObject{{"id", "dev-b"}, {"name", "Phone"}, {"child", second}, {"platform", "android"}}});
        auto *editor = new GroupEditorScreen(app->groups(), std::nullopt);
        openAdaptiveScreen(editor, app->home);
        QTRY_VERIFY(editor->isVisible());
        for (int i = 2; i <= 7; ++i)
            editor->findChild<QCheckBox *>(QStringLiteral("parent:parent-%1").arg(i))->setChecked(true);
        editor->findChild<QCheckBox *>("device:dev-a")->setChecked(true);
        editor->findChild<QCheckBox *>("device:dev-b")->setChecked(true);
        QCOMPARE(editor->findChild<QLabel *>("groupPeopleCount")->text(), QStringLiteral("%1 people").arg(people));
        editor->findChild<QLineEdit *>("groupName")->setText("Cousins");
        editor->findChild<QPushButton *>("groupSave")->click();
        // Nine people must be stopped in the editor, before a request is sent. Eight are saved.
        if (people > 8) {
            QCOMPARE(app->snackText(), QStringLiteral("A group can have at most 8 people."));
            QVERIFY(app->requestsTo("POST", "/v1/groups").isEmpty());
            // The refused editor is still open and is closed here, so it does not stay around for
            // the next row.
            editor->close();
        } else {
            QTRY_COMPARE(app->requestsTo("POST", "/v1/groups").size(), 1);
            // Two devices of one child count as one person, yet both ids have to be sent.
            QCOMPARE(app->requestsTo("POST", "/v1/groups").first().json().toObject().value("devices").toArray().size(), 2);
        }
    }

    void createdGroupMissingFromTheReload()
    {
        app->reset();
        // The service answers with an id the reloaded list does not hold.
        app->service->route("POST", "/v1/groups", FamilyReply::json(QJsonObject{{"id", "grp-lost"}}));
        QVERIFY(app->click("groupsButton"));
        QTRY_VERIFY(app->find("groupCreate"));
        QVERIFY(app->click("groupCreate"));
        auto *editor = app->find<GroupEditorScreen>("groupEditorScreen");
        QVERIFY(editor);
        // Turns null if the editor is deleted on closing, so the wait below can accept either a
        // deleted or a hidden editor without touching freed memory.
        QPointer<GroupEditorScreen> alive(editor);
        editor->save();
        QTRY_VERIFY(!alive || !alive->isVisible());
        // Gives a chat that opens by mistake time to appear before its absence is checked.
        QTest::qWait(200);
        // No chat opens: another group's would be the wrong one.
        QVERIFY(!app->find<GroupChatScreen>("groupChatScreen"));
    }

    void editorKeepsUnknownDevicesAndDeletes()
    {
        app->reset();
        // The group holds a device the candidates do not list.
        QJsonObject &state = app->players->chats.groups();
        // These are copies again: the child goes into children, children into home, home into the
        // array and the array into state. Leaving out one step would lose the change.
        QJsonArray groups = state.value("groups").toArray();
        QJsonObject home = groups.at(0).toObject();
        QJsonArray children = home.value("children").toArray();
        children.append(QJsonObject{{"child", "Old"}, {"devices", QJsonArray{QJsonObject{{"id", "dev-old"}}}}});
        home.insert("children", children);
        groups.replace(0, home);
        state.insert("groups", groups);
        tlmtest::runTask(loadGroups(app->groups()));
        app->players->chats.childSaysInGroup("grp-home", "Minh", "unread");
        QTRY_COMPARE(app->groups().unreadCounts.value("grp-home"), 1);
        app->groups().unreadCounts.insert("grp-home", 1);

        auto *chat = openGroupChat(app->groups(), "grp-home", app->home);
        QTRY_VERIFY(chat->isVisible());
        QPointer<GroupChatScreen> chatAlive(chat);
        chat->findChild<QToolButton *>("groupEdit")->click();
        GroupEditorScreen *editor = nullptr;
        // The assignment is repeated on each try until the editor is found, so editor is set once
        // the wait succeeds.
        QTRY_VERIFY((editor = app->find<GroupEditorScreen>("groupEditorScreen")));
        editor->findChild<QLineEdit *>("groupName")->setText("Home");
        editor->save();
        QTRY_COMPARE(app->requestsTo("PUT", "/v1/groups/grp-home").size(), 1);
        const QJsonObject body = app->requestsTo("PUT", "/v1/groups/grp-home").first().json().toObject();
        // dev-old has no entry among the candidates, yet it is sent back with the two known
        // devices. Without it, renaming the group would drop the device.
        QCOMPARE(body.value("devices").toArray(), (QJsonArray{"dev-pc-minh", "dev-phone-lan", "dev-old"}));
        QCOMPARE(body.value("name").toString(), QStringLiteral("Home"));
        QTRY_VERIFY(!app->find<GroupEditorScreen>("groupEditorScreen"));
        // Saving closes the editor alone; the chat it was opened from stays.
        QVERIFY(chatAlive && chatAlive->isVisible());

        // Delete: Cancel changes nothing; yes deletes, drops the unread
        // count, reloads and closes the editor and the chat beneath.
        chat->findChild<QToolButton *>("groupEdit")->click();
        QTRY_VERIFY((editor = app->find<GroupEditorScreen>("groupEditorScreen")));
        QPointer<GroupEditorScreen> editorAlive(editor);
        editor->findChild<QToolButton *>("groupDelete")->click();
        QTRY_VERIFY(app->find("deleteGroupDialog"));
        QVERIFY(app->click("cancelButton"));
        // Cancel should lead to no request, so the test allows a wrong one time to arrive before
        // looking.
        QTest::qWait(100);
        QVERIFY(app->requestsTo("DELETE", "/v1/groups/grp-home").isEmpty());
        QVERIFY(editorAlive && editorAlive->isVisible());
        // Put in by hand because opening the chat may have cleared the earlier count. Without an
        // entry here, the check that deletion removes it would prove nothing.
        app->groups().unreadCounts.insert("grp-home", 2);
        editor->findChild<QToolButton *>("groupDelete")->click();
        QTRY_VERIFY(app->find("deleteGroupDialog"));
        QVERIFY(app->click("confirmButton"));
        QTRY_COMPARE(app->requestsTo("DELETE", "/v1/groups/grp-home").size(), 1);
        QTRY_VERIFY(!editorAlive || !editorAlive->isVisible());
        QTRY_VERIFY(!chatAlive || !chatAlive->isVisible());
        // contains() and not value(), since a count of 0 left behind must fail as well.
        QVERIFY(!app->groups().unreadCounts.contains("grp-home"));
        QVERIFY(!app->groups().findGroup("grp-home"));
    }
};

// Makes main() with an application object fit for the widgets used here. The include after it is
// needed because the class with Q_OBJECT is defined in this .cpp, so its generated code has to be
// compiled in the same place.
QTEST_MAIN(TestFamilyGroups)
#include "tst_family_groups.moc"
