// Family group calls on the real media layer: the app as it starts, the
// group call screen opened from the group chat, a ring or directly, the
// double's group-call requests and socket on the same TLS port, and
// children's devices as webrtcbin peers relayed by it.
#include "app/calls/call_timings.h"
#include "app/calls/group_call_entry.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/group_call_session.h"
#include "app/calls/group_call_tile.h"
#include "app/calls/incoming_group_call_screen.h"
#include "app/calls/ringtone.h"
#include "app/family/family_groups_controller.h"
#include "app/family/group_chat_screen.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/navigator.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/video_view.h"
#include "tests/calls/calls_fixture.h"
#include "tests/support/browser/browser_peer.h"
#include "tests/support/calls/browser_group_child.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/calls/group_peer_child.h"
#include "tests/support/family/family_chat_player.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QElapsedTimer>
#include <QTest>

using namespace webrtc;

namespace {
const QString kRingback = QStringLiteral("sounds/ringback.wav");
const QString kIncoming = QStringLiteral("sounds/incoming.wav");

// Goes out in UTC with milliseconds, so the stamp names the same instant whatever zone the machine
// runs in.
QString iso(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}
} // namespace

// One app, one family service double and one group-call double live for the whole run, built in
// initTestCase(). init() gives each test and data row a fresh engine, default timings and a
// cleared double, and cleanup() brings the navigator back to the home screen. A test usually sets
// up the double, calls open() or ring(), waits with the QTRY macros because replies and media
// arrive through the event loop, and ends in closeAndCheckReleased(), which turns a leaked media
// object into a failure.
class TestGroupCall : public QObject {
    Q_OBJECT

private:
    // Declared first because the doubles below are built on its service and the children on its
    // child engine.
    std::unique_ptr<CallsFixture> f;
    std::unique_ptr<FamilyChatPlayer> chats;
    std::unique_ptr<GroupCallDouble> gcall;
    // Children whose pictures carry no periodic key frame after the first.
    std::unique_ptr<webrtc::MediaEngine> rareKeyframes;
    // Owned here and held by pointer, so the raw pointers given out by child() stay good while the
    // vector grows; they end at children.clear(). The vector stands after the engines so that it
    // is destroyed before them.
    std::vector<std::unique_ptr<GroupPeerChild>> children;
    // Count of live media objects with the app started and no call open. Tests wait for the count
    // to come back to it, so it has to be taken after the shared setup.
    int baseline = 0;

    Navigator *navigator() const { return f->root->navigator(); }
    // Null whenever the top screen is something else, which is how the tests see that the call
    // screen has gone: QTRY_VERIFY(!screen()).
    GroupCallScreen *screen() const { return qobject_cast<GroupCallScreen *>(navigator()->top()); }
    IncomingGroupCallScreen *incoming() const { return qobject_cast<IncomingGroupCallScreen *>(navigator()->top()); }
    // Looked up afresh at each use, because the session is reached through the top screen and a
    // kept pointer could outlive it.
    GroupCallSession *call() const { return screen() ? screen()->session() : nullptr; }
    static QString named(GroupCallPhase p) { return QString(enumName(p)); }
    // Answers with a marker once the screen is gone, so a waiting QTRY_COMPARE fails with readable
    // text instead of going through a null session.
    QString phase() const { return call() ? named(call()->phase()) : QStringLiteral("<closed>"); }
    FamilyGroupsController &groups() const { return familyGroupsOf(*f->session); }
    // Returns a copy: the loaded group if there is one, otherwise a made-up group of the family
    // "fam-tran". With "grp-tran" that is what makes the requests carry family=fam-tran.
    FamilyGroup group(const QString &id) const
    {
        if (const FamilyGroup *g = groups().findGroup(id))
            return *g;
        // A joined group of a family shared with the parent.
        FamilyGroup shared;
        shared.id = id;
        shared.familyId = QStringLiteral("fam-tran");
        shared.name = QStringLiteral("Cousins");
        return shared;
    }
    // A label that is not found reads as "<hidden>", so a comparison fails with that word in the
    // message and no null is touched.
    QString shown(const QString &name) const
    {
        auto *label = f->find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<hidden>");
    }
    // Only makes the peer and keeps it. It enters the call when the test hands it to addPresent(),
    // for someone already there, or to join(), for someone who comes later.
    GroupPeerChild *child(const QString &id, const QString &name)
    {
        children.push_back(std::make_unique<GroupPeerChild>(*f->childEngine, id, name));
        return children.back().get();
    }
    // Without a call id the screen starts a new call and the app is the caller; with one it joins
    // that call. Engine options and call timings are set before this in the tests, since the push
    // sets the call going.
    void open(bool video, std::optional<QString> callId = std::nullopt, const QString &groupId = QStringLiteral("grp-home"))
    {
        navigator()->push(new GroupCallScreen(*f->session, f->engine(), group(groupId), video, callId));
        QVERIFY(screen());
    }
    GroupCallTile *tile(const QString &peerId) const { return f->find<GroupCallTile>(QStringLiteral("gcall.tile:") + peerId); }
    // The tile shows a picture that keeps coming.
    bool pictureIn(const QString &peerId) const
    {
        GroupCallTile *t = tile(peerId);
        const GroupCallPeer *p = call() ? call()->peer(peerId) : nullptr;
        // More than three rendered frames are asked for, so a single first frame followed by a
        // stall does not pass.
        return t && p && p->renderer && t->videoView()->isVisible() && p->renderer->framesRendered() > 3;
    }
    // Keeps the order in which the frames were sent, and repeats as well: a second offer to the
    // same participant would show up as an extra entry and break the exact list comparisons.
    QStringList offersSentTo() const
    {
        QStringList to;
        for (const QJsonObject &s : gcall->appFrames("signal")) {
            if (s.value("data").toObject().value("sdp").toObject().value("type") == QLatin1String("offer"))
                to << s.value("to").toString();
        }
        return to;
    }
    // The first offer sent to that participant, or an empty string if there was none.
    QString offerSdpTo(const QString &peerId) const
    {
        for (const QJsonObject &s : gcall->appFrames("signal")) {
            const QJsonObject sdp = s.value("data").toObject().value("sdp").toObject();
            if (sdp.value("type") == QLatin1String("offer") && s.value("to").toString() == peerId)
                return sdp.value("sdp").toString();
        }
        return {};
    }
    // The regular end of a call test. The screens close first, then the children must notice that
    // their connections closed, and only then are they destroyed; in the other order there would
    // be nobody left to ask. The live count is compared last, when neither side holds anything on
    // purpose.
    void closeAndCheckReleased()
    {
        while (navigator()->top() != f->home) {
            auto *top = qobject_cast<Screen *>(navigator()->top());
            top->close();
            // Closing may take a while, so the loop waits until the top has changed. Just the
            // pointer's value is compared, as the closed screen may already be deleted.
            QTRY_VERIFY(navigator()->top() != top);
        }
        for (const auto &c : children)
            QTRY_VERIFY_WITH_TIMEOUT(c->sawClose(), TLM_CONDITION_WAIT_MS);
        children.clear();
        QVERIFY2(waitForLiveObjects(baseline), qPrintable(QString::number(MediaEngine::liveObjectCount())));
    }

private Q_SLOTS:
    // The order matters: the doubles are put on the service before the groups are loaded, because
    // that load is answered through the service, and the baseline is read at the very end.
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        QVERIFY(f->isValid());
        chats = std::make_unique<FamilyChatPlayer>(*f->service);
        gcall = std::make_unique<GroupCallDouble>(*f->service);
        tlmtest::runTask(loadGroups(groups()));
        QVERIFY(groups().findGroup(QStringLiteral("grp-home")));
        baseline = MediaEngine::liveObjectCount();
    }

    // QtTest runs this before each data row as well as each plain test, so rows do not inherit
    // anything from one another.
    void init()
    {
        // Several tests shorten a wait; putting the defaults back keeps, say, a 600 ms ring screen
        // out of the next test.
        callTimings() = CallTimings();
        f->useEngine(peer::testEngineOptions(2000));
        // Tests compare exact numbers of starts, joins and declines, which needs a double that
        // begins with no recorded requests.
        gcall->clear();
        CallsFixture::resetSounds();
    }

    // Runs after a failed test too, where closeAndCheckReleased() may not have been reached. It
    // therefore does the same closing again, and also serves the ring tests that leave their
    // screens open.
    void cleanup()
    {
        while (navigator()->top() != f->home && navigator()->top()) {
            auto *top = qobject_cast<Screen *>(navigator()->top());
            top->close();
            QTRY_VERIFY(navigator()->top() != top);
        }
        children.clear();
        // The ringtone is a process-wide singleton, so a ring left on would still be sounding in
        // the next test.
        Ringtone::instance().stop();
        // The result is dropped on purpose of order alone: the wait lets the old call's objects go
        // before the next test, while the verdict on leaks belongs to closeAndCheckReleased().
        waitForLiveObjects(baseline);
    }

    // Children go before the engine they were made on, and the double goes before the fixture
    // whose service it uses.
    void cleanupTestCase()
    {
        children.clear();
        rareKeyframes.reset();
        gcall.reset();
        f.reset();
    }

    // A marker in the server's text outranks the status: 400 with "đã đủ người" is "full", and so
    // is 410 with the same words. Without a marker the status decides, 409 for "full" and 410 for
    // "gone"; anything else is "failed". The user sees the app's own wording in each case, not the
    // server's.
    void entryRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("409 without text") << 409 << "" << "full" << "This call already has 6 people.";
        QTest::newRow("410 without text") << 410 << "" << "gone" << "The call has ended.";
        QTest::newRow("409 with an English text") << 409 << "The call is full" << "full" << "This call already has 6 people.";
        QTest::newRow("đủ at 400") << 400 << "Cuộc gọi đã đủ người" << "full" << "This call already has 6 people.";
        QTest::newRow("kết thúc at 500") << 500 << "Cuộc gọi đã kết thúc" << "gone" << "The call has ended.";
        QTest::newRow("both markers") << 410 << "đã đủ người" << "full" << "This call already has 6 people.";
        QTest::newRow("any other") << 403 << "Not a member" << "failed" << "Couldn't call. Check your connection and try again.";
    }

    void entryRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QFETCH(QString, shownText);
        gcall->entry().refuseStatus = status;
        gcall->entry().refuseText = text;
        open(true);
        QTRY_COMPARE(phase(), named(GroupCallPhase::failed));
        QCOMPARE(call()->endReason(), reason);
        QCOMPARE(shown("gcall.endText"), shownText);
        // The failed screen swaps the call controls for a way out, so the mic button must be gone.
        QVERIFY(f->find<QAbstractButton>("gcall.cancel"));
        QVERIFY(!f->find<QAbstractButton>("gcall.mic"));
        // A refused entry stops before the socket: the double must not have seen a single
        // connection.
        QVERIFY(gcall->socketQueries().isEmpty());
        closeAndCheckReleased();
    }

    void familyQueryAndSocket_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<QString>("family");
        // An empty family stands for a request with no query at all, not for "family=" with
        // nothing after it.
        QTest::newRow("own family") << "grp-home" << "";
        QTest::newRow("shared family") << "grp-tran" << "fam-tran";
    }

    // Starts a call, joins another and declines, then checks the addresses of all three requests
    // together, because each must name the family of a shared group in the same way.
    void familyQueryAndSocket()
    {
        QFETCH(QString, groupId);
        QFETCH(QString, family);
        open(true, std::nullopt, groupId);
        QTRY_VERIFY(gcall->appConnected());
        screen()->close();
        open(false, QStringLiteral("gc-77"), groupId);
        QTRY_VERIFY(gcall->appConnected());
        // The number of recorded connections tells the second socket apart from the first, which
        // appConnected() alone would not.
        QTRY_COMPARE(gcall->socketQueries().size(), 2);
        runDecline(groupId);
        QCOMPARE(gcall->starts().size(), 1);
        // Exact equality, so an extra field in the start request fails as well.
        QCOMPARE(gcall->starts().first().json().toObject(), QJsonObject({{"video", true}}));
        QCOMPARE(gcall->joins().first().path, QStringLiteral("/v1/groups/%1/call/gc-77/join").arg(groupId));
        for (const FamilyRequest &r : gcall->starts() + gcall->joins() + gcall->declines())
            QCOMPARE(r.query.toString(), family.isEmpty() ? QString() : QStringLiteral("family=") + family);
        // The socket carries the token and nothing else.
        for (const QUrlQuery &q : gcall->socketQueries()) {
            QCOMPARE(q.queryItems().size(), 1);
            QVERIFY(q.queryItemValue("token").startsWith("tok-"));
        }
        closeAndCheckReleased();
    }

    // Takes a parameter, and QtTest runs just those private slots that have none, so this stays a
    // helper although it stands among the tests.
    void runDecline(const QString &groupId)
    {
        tlmtest::runTask(declineGroupCall(groups(), group(groupId), QStringLiteral("gc-77")));
        QTRY_COMPARE(gcall->declines().size(), 1);
    }

    // The token holds a space and an ampersand on purpose. Put in unescaped, "a b&c" would be cut
    // at the ampersand and read back as "a b".
    void socketAddress()
    {
        QCOMPARE(groupCallSocketUrl(QStringLiteral("a b&c")).scheme(), QStringLiteral("wss"));
        QCOMPARE(groupCallSocketUrl(QStringLiteral("a b&c")).path(), QStringLiteral("/v1/gcall/ws"));
        QCOMPARE(QUrlQuery(groupCallSocketUrl(QStringLiteral("a b&c"))).queryItemValue("token", QUrl::FullyDecoded),
                 QStringLiteral("a b&c"));
    }

    void callerAlone_data()
    {
        QTest::addColumn<bool>("joinedInReply");
        QTest::newRow("nobody in yet") << false;
        QTest::newRow("somebody in already") << true;
    }

    // The reply to the start request can say that somebody is already in. Then there is nobody to
    // wait for: no ringback and no no-answer timer, though the phase stays "calling" until a
    // participant turns up.
    void callerAlone()
    {
        QFETCH(bool, joinedInReply);
        // Shorter than the 2000 ms wait further down, so a timer running by mistake would have
        // fired by the time the phase is checked again.
        callTimings().noAnswerMs = 1500;
        gcall->entry().joined = joinedInReply;
        open(true);
        // Read straight after the push, before a reply could be handled: the text must not depend
        // on the network.
        QCOMPARE(shown("gcall.status"), QStringLiteral("Calling the group…"));
        QTRY_VERIFY(gcall->appConnected());
        QTRY_COMPARE(phase(), named(GroupCallPhase::calling));
        f->shoot(QStringLiteral("group-calling"));
        QCOMPARE(CallsFixture::playing().contains(kRingback), !joinedInReply);
        QCOMPARE(call()->noAnswerTimerActive(), !joinedInReply);
        if (joinedInReply) {
            QTest::qWait(2000); // past the no-answer wait: somebody is in
            QCOMPARE(phase(), named(GroupCallPhase::calling));
        } else {
            QTRY_COMPARE(phase(), named(GroupCallPhase::failed));
            QCOMPARE(call()->endReason(), QStringLiteral("noAnswer"));
            QCOMPARE(shown("gcall.endText"), QStringLiteral("Nobody answered."));
            // Giving up still tells the server, exactly once, so the others do not see a caller
            // who has gone.
            QCOMPARE(gcall->appFrames("leave").size(), 1);
            QVERIFY(!CallsFixture::playing().contains(kRingback));
        }
        closeAndCheckReleased();
    }

    // The caller's whole course: calling, live on the first join, ended when the last other
    // participant leaves.
    void callerJoinedThenLeft()
    {
        callTimings().noAnswerMs = 3000;
        open(true);
        QTRY_VERIFY(gcall->appConnected());
        QTRY_VERIFY(CallsFixture::playing().contains(kRingback));
        GroupPeerChild *minh = child("p-minh", "Minh");
        // The newcomer makes the offer and those already in the call answer. That is why the app
        // must have sent no offer of its own here, while in joinerMeetsThree() it sends three.
        gcall->join(minh);
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QVERIFY(!CallsFixture::playing().contains(kRingback));
        QCOMPARE(shown("gcall.banner"), QStringLiteral("Minh joined"));
        // Its offer is answered and its picture shows in its tile.
        QTRY_VERIFY_WITH_TIMEOUT(pictureIn("p-minh"), TLM_CONDITION_WAIT_MS);
        QTRY_VERIFY(minh->received().framesRendered() > 3);
        QVERIFY(offersSentTo().isEmpty());
        QTest::qWait(3500); // past the no-answer wait: somebody is in
        QCOMPARE(phase(), named(GroupCallPhase::live));
        // The count includes the parent: one child and the app make 2.
        QVERIFY(shown("gcall.status").endsWith(QStringLiteral(" · 2 people")));
        gcall->leave("p-minh");
        QTRY_COMPARE(phase(), named(GroupCallPhase::ended));
        QCOMPARE(call()->endReason(), QStringLiteral("left"));
        QCOMPARE(shown("gcall.endText"), QStringLiteral("Call ended."));
        f->shoot(QStringLiteral("group-ended"));
        closeAndCheckReleased();
    }

    // The counterpart of callerJoinedThenLeft(): the last participant leaving ends a live call,
    // but one that is still calling goes on calling.
    void lastLeftWhileCalling()
    {
        open(true);
        QTRY_VERIFY(gcall->appConnected());
        // An offer before its "joined" makes a participant but no live call.
        GroupPeerChild *minh = child("p-minh", "Minh");
        gcall->addPresent(minh);
        minh->offer();
        QTRY_COMPARE(call()->peers().size(), 1);
        QCOMPARE(phase(), named(GroupCallPhase::calling));
        gcall->leave("p-minh");
        QTRY_VERIFY(call()->peers().isEmpty());
        // Nothing announces that a call did not end, so the test gives a wrong change of phase
        // time to appear.
        QTest::qWait(300);
        QCOMPARE(phase(), named(GroupCallPhase::calling));
        closeAndCheckReleased();
    }

    void declined_data()
    {
        QTest::addColumn<bool>("afterJoin");
        QTest::newRow("nobody in") << false;
        QTest::newRow("after a join") << true;
    }

    // The same message has two outcomes. With nobody in, the call fails because everyone declined;
    // once somebody has joined, it is no more than a notice.
    void declined()
    {
        QFETCH(bool, afterJoin);
        open(false);
        QTRY_VERIFY(gcall->appConnected());
        if (afterJoin) {
            gcall->join(child("p-lan", "Lan"));
            QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        }
        gcall->decline(QStringLiteral("Hoa"), true);
        QTRY_COMPARE(screen()->bannerText(), QStringLiteral("Hoa declined"));
        if (afterJoin) {
            QTest::qWait(200);
            QCOMPARE(phase(), named(GroupCallPhase::live));
        } else {
            QTRY_COMPARE(phase(), named(GroupCallPhase::failed));
            QCOMPARE(shown("gcall.endText"), QStringLiteral("Everyone declined the call."));
        }
        closeAndCheckReleased();
    }

    // The app as the newcomer: it sends one offer to each participant already there, in the order
    // they were added, and gets a tile with a picture for each of them.
    void joinerMeetsThree()
    {
        // The call began 65 s ago, so its duration has to start near 01:05 and not at 00:00.
        gcall->entry().connectedAt = iso(QDateTime::currentDateTimeUtc().addSecs(-65));
        QElapsedTimer since;
        since.start();
        gcall->addPresent(child("p-minh", "Minh"));
        gcall->addPresent(child("p-lan", "Lan"));
        gcall->addPresent(child("p-hoa", "Hoa"));
        open(true, QStringLiteral("gc-5"));
        QCOMPARE(shown("gcall.status"), QStringLiteral("Connecting…"));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QTRY_COMPARE(offersSentTo(), QStringList({"p-minh", "p-lan", "p-hoa"}));
        QCOMPARE(call()->peers().size(), 3);
        for (const char *id : {"p-minh", "p-lan", "p-hoa"})
            QTRY_VERIFY_WITH_TIMEOUT(pictureIn(QLatin1String(id)), 20000);
        // Four tiles: 2 × 2 whatever the window's shape.
        QSet<int> xs, ys;
        // Four tiles with just two different x and two different y positions can only be a grid of
        // two by two, unless tiles lie on top of one another.
        for (const char *id : {"self", "p-minh", "p-lan", "p-hoa"}) {
            xs << tile(QLatin1String(id))->x();
            ys << tile(QLatin1String(id))->y();
        }
        QCOMPARE(xs.size(), 2);
        QCOMPARE(ys.size(), 2);
        // The duration counts from when the call began, not from this join.
        const QString status = shown("gcall.status");
        // The first five characters are the minutes and seconds, as in "01:05 · 4 people".
        const QTime shownTime = QTime::fromString(status.left(5), QStringLiteral("mm:ss"));
        const qint64 shownSeconds = shownTime.minute() * 60 + shownTime.second();
        // The upper bound grows with the time the test has taken. If 12 s have passed since the
        // start, 65 to 78 s are accepted; the one spare second covers rounding and the moment
        // between the stamp and the timer.
        QVERIFY2(shownTime.isValid() && shownSeconds >= 65 && shownSeconds <= 66 + since.elapsed() / 1000, qPrintable(status));
        QVERIFY(shown("gcall.status").endsWith(QStringLiteral(" · 4 people")));
        // The media flags went out once connected.
        QTRY_VERIFY(!gcall->appFrames("media").isEmpty());
        QCOMPARE(gcall->appFrames("media").last(), QJsonObject({{"op", "media"}, {"video", true}, {"mic", true}}));
        f->shoot(QStringLiteral("group-call-4"));

        // Ticks and changes keep each view; its frames keep counting.
        VideoView *view = tile("p-lan")->videoView();
        // The view and its frame count are noted before the mic click. A tile rebuilt on a change
        // would have another view, and one cut off from its renderer would stop counting.
        const quint64 frames = call()->peer("p-lan")->renderer->framesRendered();
        f->find<QAbstractButton>("gcall.mic")->click();
        QTRY_COMPARE(gcall->appFrames("media").last(), QJsonObject({{"op", "media"}, {"video", true}, {"mic", false}}));
        // Longer than one second, so the duration text changes at least once while the view is
        // being watched.
        QTest::qWait(1200);
        QCOMPARE(tile("p-lan")->videoView(), view);
        QVERIFY(call()->peer("p-lan")->renderer->framesRendered() > frames);

        // "video": "true" as text is off: the avatar is back.
        gcall->send({{"op", "media"}, {"peer", "p-lan"}, {"video", "true"}, {"mic", true}});
        QTRY_VERIFY(!tile("p-lan")->videoView()->isVisible());
        QVERIFY(tile("p-lan")->findChild<QWidget *>("gcall.tileAvatar")->isVisible());
        QCOMPARE(tile("p-lan")->findChild<LetterAvatar *>("gcall.tileAvatar")->shape(), LetterAvatar::Shape::circle);
        // The picture comes back in the very view that was hidden, and the mic flag shows
        // separately as a sign in front of the name.
        gcall->send({{"op", "media"}, {"peer", "p-lan"}, {"video", true}, {"mic", false}});
        QTRY_VERIFY(tile("p-lan")->videoView()->isVisible());
        QVERIFY(tile("p-lan")->findChild<QLabel *>("gcall.tileName")->text().startsWith(QStringLiteral("🔇")));
        QCOMPARE(tile("p-lan")->videoView(), view);
        closeAndCheckReleased();
    }

    void everyTileShowsAPictureAsSoonAsTheOthers_data()
    {
        QTest::addColumn<int>("present"); // children in the call before the app; the rest join after it
        QTest::addColumn<bool>("camera"); // the parent's computer has one
        // Each row its own engine: the first sound of an engine starts slowly.
        QTest::newRow("one there, two join, as in the demo") << 1 << true;
        QTest::newRow("all three join, no camera") << 0 << false;
    }

    // The first child's sound starts slowly (the sound server's first
    // stream): its picture does not wait for it. It did, and the first
    // child's tile stayed black while the others showed pictures.
    void everyTileShowsAPictureAsSoonAsTheOthers()
    {
        QFETCH(int, present);
        QFETCH(bool, camera);
        // Far longer than the usual spread between pictures. A picture that waited for the sound
        // would come about 8 s after the others, well past the 4 s allowed below.
        constexpr int kSoundStartMs = 8000;
        auto options = peer::testEngineOptions(2000);
        options.testNoCamera = !camera;
        options.testFirstPlaybackStartMs = kSoundStartMs;
        // Replaces the engine made by init(); it has to happen before open(), which hands the
        // current engine to the screen.
        f->useEngine(options);
        const QStringList ids{"p-minh", "p-lan", "p-hoa"};
        const QStringList names{"Minh", "Lan", "Hoa"};
        for (int i = 0; i < present; ++i)
            gcall->addPresent(child(ids[i], names[i]));
        QElapsedTimer clock;
        clock.start();
        // With a child present the app joins that call; with none it starts a call and all three
        // children join it afterwards.
        open(true, present ? std::optional(QStringLiteral("gc-13")) : std::nullopt);
        QTRY_VERIFY(gcall->appConnected());
        for (int i = present; i < 3; ++i)
            gcall->join(child(ids[i], names[i]));
        // Filled in by the polled condition below: each pass notes the time for the children whose
        // picture has just been seen first, so the times are as fine as the polling.
        QHash<QString, qint64> firstPicture;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (const QString &id : ids)
                                         if (!firstPicture.contains(id) && pictureIn(id))
                                             firstPicture.insert(id, clock.elapsed());
                                     return firstPicture.size() == 3;
                                 }()),
                                 60000);
        // Iterating a QHash gives its values, so these are the shortest and the longest time;
        // key() then finds the child belonging to the slowest one for the message.
        const auto [fastest, slowest] = std::minmax_element(firstPicture.cbegin(), firstPicture.cend());
        qInfo() << "first pictures after (ms):" << firstPicture;
        QVERIFY2(*slowest - *fastest < kSoundStartMs / 2, qPrintable(firstPicture.key(*slowest) + QStringLiteral(" came late")));
        if (present == 1)
            f->shoot(QStringLiteral("group-call-first-sound-slow"));
        closeAndCheckReleased();
    }

    // Three children whose first key frame is lost on the way: each tile
    // asks its child for a new one and shows a picture, none stays black
    // until a periodic key frame that these children never send.
    void everyTileShowsAPictureAfterALostKeyFrame()
    {
        auto lossy = peer::testEngineOptions(2000);
        lossy.testLoseFirstVideoPackets = 40;
        f->useEngine(lossy);
        // Made on first use and kept until cleanupTestCase(), since the children of this test hold
        // a reference to it.
        if (!rareKeyframes) {
            auto options = peer::testEngineOptions(2000);
            // A million frames take over four hours even at 60 a second, so no periodic key frame
            // can come to the rescue during the test.
            options.keyframeIntervalFrames = 1'000'000;
            rareKeyframes = std::make_unique<webrtc::MediaEngine>(options);
        }
        const QStringList ids{"p-minh", "p-lan", "p-hoa"};
        for (const auto &[id, name] : {std::pair{"p-minh", "Minh"}, std::pair{"p-lan", "Lan"}, std::pair{"p-hoa", "Hoa"}}) {
            // Made by hand because child() uses the fixture's child engine, whose key frames may
            // come more often.
            children.push_back(std::make_unique<GroupPeerChild>(*rareKeyframes, QLatin1String(id), QLatin1String(name)));
            gcall->addPresent(children.back().get());
        }
        open(true, QStringLiteral("gc-12"));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        // The moving white ball of each child's test picture is seen, not
        // only frames decoded from a missing reference.
        const auto ballIn = [this](const QString &id) {
            const GroupCallPeer *p = call() ? call()->peer(id) : nullptr;
            if (!p || !p->renderer || !pictureIn(id))
                return false;
            // The loop below reads the lines as QRgb, which is right only for a 32-bit format.
            const QImage frame = p->renderer->frame().convertToFormat(QImage::Format_RGB32);
            int white = 0;
            // Looks at every second pixel of every second line, a quarter of the picture. A pixel
            // counts when all three colours are bright, so yellow, with no blue, does not. More
            // than 50 hits are about 200 white pixels, enough for the ball but not for a few stray
            // spots.
            for (int y = 0; y < frame.height(); y += 2) {
                const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
                for (int x = 0; x < frame.width(); x += 2)
                    white += qRed(line[x]) > 220 && qGreen(line[x]) > 220 && qBlue(line[x]) > 220;
            }
            return white > 50;
        };
        for (const QString &id : ids)
            QTRY_VERIFY2_WITH_TIMEOUT(ballIn(id), qPrintable(id + QStringLiteral(" shows no picture")), 60000);
        f->shoot(QStringLiteral("group-call-three-children"));
        closeAndCheckReleased();
    }

    void offerBeforeJoinedAndEarlyCandidates()
    {
        open(true);
        QTRY_VERIFY(gcall->appConnected());
        // An unknown participant's candidate is dropped; its offer makes it.
        gcall->send({{"op", "signal"}, {"from", "p-ghost"}, {"data", QJsonObject{{"ice", QJsonObject{{"candidate", "candidate:1 1 UDP 1 127.0.0.1 9 typ host"}}}}}});
        // A dropped candidate leaves no trace to wait for, so the test waits a little and then
        // checks that no participant was made.
        QTest::qWait(200);
        QVERIFY(call()->peers().isEmpty());
        GroupPeerChild *minh = child("p-minh", "Minh");
        minh->setCandidatesFirst(true);
        gcall->addPresent(minh);
        minh->offer();
        QTRY_COMPARE(call()->peers().size(), 1);
        // The offer carries no name, so the participant stays nameless until "joined" arrives;
        // that message must then fill in the existing entry and not add a second one.
        QCOMPARE(call()->peers().first()->name, QString());
        gcall->send({{"op", "joined"}, {"peer", "p-minh"}, {"name", "Minh"}});
        QTRY_COMPARE(call()->peers().first()->name, QStringLiteral("Minh"));
        QCOMPARE(call()->peers().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(pictureIn("p-minh"), TLM_CONDITION_WAIT_MS);
        closeAndCheckReleased();
    }

    // Losing the socket fails the call with "network" even though the media connections were up.
    // They must be closed along with it, which the children see for themselves, as no "leave" can
    // reach them any more.
    void socketDropped()
    {
        gcall->addPresent(child("p-minh", "Minh"));
        gcall->addPresent(child("p-lan", "Lan"));
        open(true, QStringLiteral("gc-9"));
        // Waits for a working connection first, so that what is closed below is a real one and not
        // one still being set up.
        QTRY_VERIFY_WITH_TIMEOUT(call() && call()->peers().size() == 2 && call()->peers().last()->connected, TLM_CONDITION_WAIT_MS);
        gcall->dropSocket();
        QTRY_COMPARE(phase(), named(GroupCallPhase::failed));
        QCOMPARE(call()->endReason(), QStringLiteral("network"));
        QVERIFY(call()->peers().isEmpty());
        for (const auto &c : children)
            QTRY_VERIFY_WITH_TIMEOUT(c->sawClose(), TLM_CONDITION_WAIT_MS);
        closeAndCheckReleased();
    }

    void leaveBeforeClose_data()
    {
        QTest::addColumn<bool>("back");
        QTest::newRow("Leave") << false;
        QTest::newRow("back") << true;
    }

    // The button and the Escape key must take the same way out: "leave" goes out before the socket
    // closes.
    void leaveBeforeClose()
    {
        QFETCH(bool, back);
        gcall->addPresent(child("p-minh", "Minh"));
        open(true, QStringLiteral("gc-3"));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        if (back)
            QTest::keyClick(screen(), Qt::Key_Escape);
        else
            f->find<QAbstractButton>("gcall.end")->click();
        QTRY_VERIFY(!screen());
        // Once the socket is closed no frame can follow, so the last one recorded is truly the
        // last one sent.
        QTRY_VERIFY(gcall->appClosed());
        QCOMPARE(gcall->appFrames().last().value("op").toString(), QStringLiteral("leave"));
        closeAndCheckReleased();
    }

    void tileGrid_data()
    {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The window's shape decides only where the grid is not square: 5 tiles take 3 columns and
        // 2 rows in a wide window, 2 and 3 in a tall one, while 3 tiles take 2 × 2 in both and
        // leave a cell empty.
        for (const bool wide : {true, false}) {
            const char *shape = wide ? "wide" : "tall";
            QTest::addRow("1 %s", shape) << 1 << wide << 1 << 1;
            QTest::addRow("2 %s", shape) << 2 << wide << (wide ? 2 : 1) << (wide ? 1 : 2);
            QTest::addRow("3 %s", shape) << 3 << wide << 2 << 2;
            QTest::addRow("4 %s", shape) << 4 << wide << 2 << 2;
            QTest::addRow("5 %s", shape) << 5 << wide << (wide ? 3 : 2) << (wide ? 2 : 3);
            QTest::addRow("6 %s", shape) << 6 << wide << (wide ? 3 : 2) << (wide ? 2 : 3);
        }
    }

    void tileGrid()
    {
        QFETCH(int, tiles);
        QFETCH(bool, wide);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // Sizes that divide without a remainder once the 6-pixel gaps are taken off: three columns
        // in 906 are (906 - 12) / 3 = 298 wide, two rows in 606 are (606 - 6) / 2 = 300 high.
        const int w = wide ? 906 : 606, h = wide ? 606 : 906;
        const GroupCallTileGrid grid = groupCallTileGrid(tiles, w, h);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.rows, rows);
        QCOMPARE(grid.rects.size(), tiles);
        const QRect first = grid.rects.first();
        QCOMPARE(first.width(), (w - (columns - 1) * 6) / columns);
        QCOMPARE(first.height(), (h - (rows - 1) * 6) / rows);
        for (int i = 1; i < tiles; ++i) {
            QVERIFY(!grid.rects.at(i).intersects(grid.rects.at(i - 1)));
            QVERIFY(QRect(0, 0, w, h).contains(grid.rects.at(i)));
        }
        // QRect::right() is the last column inside the rectangle, hence the extra 1. With three
        // columns the first tile covers 0 to 297 and the second starts at 304: 304 - 297 - 1 = 6.
        if (tiles > 1 && columns > 1)
            QCOMPARE(grid.rects.at(1).left() - first.right() - 1, 6);
    }

    // Hours appear from 3600 s on and are not padded: 425 s is 7 × 60 + 5, so "07:05", and 36123 s
    // is 10 h, 2 min and 3 s.
    void elapsed_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << 0 << "00:00";
        QTest::newRow("07:05") << 425 << "07:05";
        QTest::newRow("59:59") << 3599 << "59:59";
        QTest::newRow("1:00:00") << 3600 << "1:00:00";
        QTest::newRow("10:02:03") << 36123 << "10:02:03";
    }

    void elapsed()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        // One moment serves both as the end and as the base of the start, so the clock moving on
        // cannot shift the result by a second.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(groupCallElapsedText(now.addSecs(-seconds), now), text);
        // Without a start there is no duration to show, and the text is empty, not "00:00".
        QCOMPARE(groupCallElapsedText(std::nullopt, now), QString());
    }

    // A stamp one hour ahead would give a negative duration, so the call counts from about now
    // instead. The first start also stays: the second child brings a stamp from 600 s ago and must
    // not move it.
    void futureConnectedAt()
    {
        open(true);
        QTRY_VERIFY(gcall->appConnected());
        const QDateTime before = QDateTime::currentDateTimeUtc();
        gcall->join(child("p-minh", "Minh"), iso(before.addSecs(3600)));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QVERIFY(call()->connectedAt());
        QVERIFY(qAbs(call()->connectedAt()->secsTo(before)) <= 2);
        gcall->join(child("p-lan", "Lan"), iso(before.addSecs(-600)));
        QTRY_COMPARE(call()->peers().size(), 2);
        QVERIFY(qAbs(call()->connectedAt()->secsTo(before)) <= 2);
        closeAndCheckReleased();
    }

    void noticeReplaced()
    {
        // With 800 ms a notice, Hoa's would end at 800 and Bao's, shown at about 500, at about
        // 1300. The check at about 1000 falls between the two, so a leftover timer of the first
        // notice would be caught clearing the second.
        callTimings().noticeMs = 800;
        open(false);
        QTRY_VERIFY(gcall->appConnected());
        gcall->decline(QStringLiteral("Hoa"), false);
        QTRY_COMPARE(screen()->bannerText(), QStringLiteral("Hoa declined"));
        QTest::qWait(500);
        gcall->decline(QStringLiteral("Bao"), false);
        QTRY_COMPARE(screen()->bannerText(), QStringLiteral("Bao declined"));
        QTest::qWait(500); // past the first notice's end
        QCOMPARE(screen()->bannerText(), QStringLiteral("Bao declined"));
        QTRY_COMPARE(screen()->bannerText(), QString());
        QVERIFY(!f->find<QLabel>("gcall.banner"));
        closeAndCheckReleased();
    }

    // The camera controls need both a video call and a camera; missing either one hides them.
    void cameraControls_data()
    {
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("noCamera");
        QTest::addColumn<bool>("controls");
        QTest::newRow("video call") << true << false << true;
        QTest::newRow("voice call") << false << false << false;
        QTest::newRow("video call without a camera") << true << true << false;
    }

    void cameraControls()
    {
        QFETCH(bool, video);
        QFETCH(bool, noCamera);
        QFETCH(bool, controls);
        auto options = peer::testEngineOptions(2000);
        options.testNoCamera = noCamera;
        f->useEngine(options);
        GroupPeerChild *minh = child("p-minh", "Minh");
        gcall->addPresent(minh);
        open(video, QStringLiteral("gc-4"));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QVERIFY(f->find<QAbstractButton>("gcall.mic"));
        // The round controls keep their full size once shown (a bar placed
        // at its earlier height squeezed them into rectangles).
        QTRY_COMPARE(f->find<QAbstractButton>("gcall.mic")->size(), QSize(58, 58));
        QCOMPARE(bool(f->find<QAbstractButton>("gcall.camera")), controls);
        // One camera on this machine: nothing to flip to, so no Flip.
        QVERIFY(!f->find<QAbstractButton>("gcall.flip"));
        // camOn() follows the camera and not the kind of call: it is true in the voice call row
        // too, where the controls are hidden.
        QCOMPARE(call()->camOn(), !noCamera);
        if (video) {
            // Without a camera the child's picture still arrives.
            QTRY_VERIFY_WITH_TIMEOUT(pictureIn("p-minh"), TLM_CONDITION_WAIT_MS);
            // Without a camera the offer still has a video section, but marked as receive only,
            // which is what lets the child's picture come. A voice call leaves the section out
            // altogether.
            QCOMPARE(minh->lastOffer().contains(QLatin1String("a=recvonly")), noCamera);
        } else {
            QVERIFY(!minh->lastOffer().contains(QLatin1String("m=video")));
        }
        QCOMPARE(tile("self")->videoView()->isVisible(), controls);
        closeAndCheckReleased();
    }

    // A webrtcbin child and a Chromium child in one call. It runs after the
    // camera cases on purpose: their calls (a voice call among them) must
    // leave nothing in the process that changes the next offer; an Opus line
    // without its two channels made Chromium refuse the audio section, and
    // with the first bundled section refused the connection never started.
    void mixedWithBrowser()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("no Chromium on this machine");
        // A local object and not one of the children, so closeAndCheckReleased() does not wait for
        // it to see the close; it ends with the test.
        BrowserGroupChild browserChild(QStringLiteral("p-browser"), QStringLiteral("Lan"));
        QVERIFY2(browserChild.start(), qPrintable(browserChild.failure()));
        gcall->addPresent(child("p-minh", "Minh"));
        gcall->addPresent(&browserChild);
        open(true, QStringLiteral("gc-6"));
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QTRY_COMPARE(offersSentTo(), QStringList({"p-minh", "p-browser"}));
        QVERIFY2(offerSdpTo("p-browser").contains("a=rtpmap:111 OPUS/48000/2\r\n"), qPrintable(offerSdpTo("p-browser")));
        QTRY_VERIFY_WITH_TIMEOUT(pictureIn("p-minh"), 20000);
        // Connection and picture are waited for separately, so a failure tells whether the
        // transport or the video was at fault.
        QTRY_VERIFY_WITH_TIMEOUT(call()->peer("p-browser")->connected, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(pictureIn("p-browser"), 30000);
        QTRY_COMPARE(browserChild.connectionState(), QStringLiteral("connected"));
        closeAndCheckReleased();
    }

    // A missing microphone stops the call before anything is sent, so the group is not rung for a
    // call that could not take place. A missing camera, by contrast, does not stop one.
    void noMedia()
    {
        auto options = peer::testEngineOptions(2000);
        options.testNoMicrophone = true;
        f->useEngine(options);
        open(true);
        QTRY_COMPARE(phase(), named(GroupCallPhase::failed));
        QCOMPARE(call()->endReason(), QStringLiteral("noMedia"));
        QVERIFY(gcall->starts().isEmpty());
        closeAndCheckReleased();
    }

    void fromTheGroupChat()
    {
        auto *chat = new GroupChatScreen(groups(), QStringLiteral("grp-home"));
        navigator()->push(chat);
        QTRY_VERIFY(f->find<QAbstractButton>("groupVoiceCall"));
        f->find<QAbstractButton>("groupVoiceCall")->click();
        QTRY_VERIFY(screen());
        QVERIFY(!call()->video());
        QVERIFY(call()->caller());
        QTRY_COMPARE(gcall->starts().size(), 1);
        QCOMPARE(gcall->starts().first().json().toObject(), QJsonObject({{"video", false}}));
        screen()->close();
        // The chat has to be on top again before the ring, since its banner is looked for once the
        // incoming screen has closed.
        QTRY_VERIFY(navigator()->top() == chat);
        // A call going on in the group: its banner joins it.
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-42"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        // Closed without an answer: the ring is over for this parent but the call goes on, which
        // is when the chat offers to join it.
        incoming()->close();
        QTRY_VERIFY(f->find<QAbstractButton>("groupCallJoin"));
        // The banner's own ground is dark green, so its white text shows.
        QWidget *banner = f->find<QWidget>("groupCallBanner");
        QVERIFY(banner);
        // A pixel near the corner, away from the icon and the text, so it shows the ground alone.
        const QColor ground = banner->grab().toImage().pixelColor(3, 3);
        QVERIFY2(ground.green() > ground.red() + 30 && ground.lightness() < 160, qPrintable(ground.name()));
        QCOMPARE(f->find<QLabel>("groupCallBannerIcon")->property("icon").toString(), QStringLiteral("videocam"));
        f->shoot(QStringLiteral("group-chat-call-banner"));
        f->find<QAbstractButton>("groupCallJoin")->click();
        QTRY_VERIFY(screen());
        QTRY_COMPARE(gcall->joins().size(), 1);
        QCOMPARE(gcall->joins().first().path, QStringLiteral("/v1/groups/grp-home/call/gc-42/join"));
        closeAndCheckReleased();
    }

    // A ring that is too old is ignored, but one whose time is missing, unreadable or in the
    // future still opens the screen: a doubtful stamp must not cost the family a call.
    void rings_data()
    {
        QTest::addColumn<QJsonValue>("at");
        QTest::addColumn<bool>("opens");
        // The stamps are fixed when the rows are built and grow older until the ring is sent, so
        // the row that must still open is stamped 59 s back to leave some room.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTest::newRow("61 s old") << QJsonValue(iso(now.addSecs(-61))) << false;
        QTest::newRow("60 s old") << QJsonValue(iso(now.addSecs(-59))) << true;
        QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("unreadable") << QJsonValue("yesterday") << true;
        QTest::newRow("future") << QJsonValue(iso(now.addSecs(120))) << true;
    }

    void rings()
    {
        QFETCH(QJsonValue, at);
        QFETCH(bool, opens);
        const auto stamp = at.isUndefined() ? std::nullopt : std::optional(at);
        // The ring says nothing about video here, and the screen must take it as a video call, as
        // the "kind" text below shows.
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-r1"), stamp, QJsonValue::Undefined, QStringLiteral("Hoa"));
        if (!opens) {
            QTest::qWait(300);
            QVERIFY(!incoming());
            return;
        }
        QTRY_VERIFY(incoming());
        QVERIFY(Ringtone::instance().isRinging());
        QCOMPARE(shown("incomingGroup.calling"), QStringLiteral("Hoa is calling the group “Whole family”"));
        QCOMPARE(shown("incomingGroup.kind"), QStringLiteral("Group video call"));
        // The same call again opens nothing; another opens a second screen.
        auto *first = incoming();
        // The call id decides what counts as the same call: "gc-r1" again leaves the first screen
        // alone, while "gc-r2" in the same group gets a screen of its own.
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-r1"), stamp, true, QStringLiteral("Hoa"));
        QTest::qWait(200);
        QCOMPARE(incoming(), first);
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-r2"), stamp, false, QStringLiteral("Minh"));
        QTRY_VERIFY(incoming() && incoming() != first);
        QVERIFY(f->find<QAbstractButton>("incomingGroup.answer"));
        // A voice ring offers a single way to answer, labelled plainly "Answer".
        QVERIFY(!f->find<QAbstractButton>("incomingGroup.answerVideo"));
        QCOMPARE(f->find<QWidget>("incomingGroup.answer.action")->findChild<QLabel *>()->text(), QStringLiteral("Answer"));
    }

    void incomingCloses_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("callId");
        QTest::addColumn<bool>("closes");
        QTest::newRow("its end") << "end" << "gc-i" << true;
        QTest::newRow("its stop") << "stop" << "gc-i" << true;
        QTest::newRow("another call's end") << "end" << "gc-other" << false;
    }

    // Both "end" and "stop" close the ring, provided they name its call; an event for another call
    // in the same group leaves it ringing.
    void incomingCloses()
    {
        QFETCH(QString, op);
        QFETCH(QString, callId);
        QFETCH(bool, closes);
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-i"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        gcall->pushEvent({{"op", op}, {"groupId", "grp-home"}, {"callId", callId}});
        if (closes) {
            QTRY_VERIFY(!incoming());
            QVERIFY(!Ringtone::instance().isRinging());
        } else {
            QTest::qWait(300);
            QVERIFY(incoming());
        }
        // Whether closed from outside or still open, the parent has not declined, so no decline
        // may be sent in their name.
        QVERIFY(gcall->declines().isEmpty());
    }

    // Letting it ring out closes the screen and the sound but is not a decline either.
    void incomingTimesOut()
    {
        callTimings().ringScreenMs = 600;
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-t"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        QTRY_VERIFY(!incoming());
        QVERIFY(!Ringtone::instance().isRinging());
        QVERIFY(gcall->declines().isEmpty());
    }

    void declineDoesNotWait_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Decline") << false;
        QTest::newRow("Escape") << true;
    }

    void declineDoesNotWait()
    {
        QFETCH(bool, escape);
        // The reply is held back for 20 s, far beyond the 5 s that QTRY_VERIFY waits by default,
        // so a screen that stayed until the reply would fail below.
        gcall->setDeclineDelayMs(20000);
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-d"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        if (escape)
            QTest::keyClick(incoming(), Qt::Key_Escape);
        else
            f->find<QAbstractButton>("incomingGroup.decline")->click();
        // Checked directly after the key or click: closing must already have begun, even if the
        // screen is still on its way out.
        QVERIFY(!incoming() || incoming()->isClosing());
        QTRY_VERIFY(!incoming());
        QVERIFY(!Ringtone::instance().isRinging());
        QTRY_COMPARE(gcall->declines().size(), 1);
        QCOMPARE(gcall->declines().first().path, QStringLiteral("/v1/groups/grp-home/call/gc-d/decline"));
    }

    void answerThenEnd()
    {
        GroupPeerChild *hoa = child("p-hoa", "Hoa");
        gcall->addPresent(hoa);
        gcall->ring(QStringLiteral("grp-home"), QStringLiteral("gc-a"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        f->shoot(QStringLiteral("group-incoming"));
        f->find<QAbstractButton>("incomingGroup.answer")->click();
        QTRY_VERIFY(screen());
        // The ring was for a video call, yet the plain answer joins with voice.
        QVERIFY(!call()->video());
        QVERIFY(!Ringtone::instance().isRinging());
        QTRY_COMPARE(gcall->joins().size(), 1);
        QCOMPARE(gcall->joins().first().path, QStringLiteral("/v1/groups/grp-home/call/gc-a/join"));
        // This event concerns the ring, which has been answered. The call screen must not close on
        // it and goes on to become live.
        gcall->pushEvent({{"op", "end"}, {"groupId", "grp-home"}, {"callId", "gc-a"}});
        QTRY_COMPARE(phase(), named(GroupCallPhase::live));
        QTest::qWait(300);
        QVERIFY(screen());
        closeAndCheckReleased();
    }

    void unknownGroupReloads()
    {
        // Marks how many requests there were so far, so that mid() below looks only at those
        // caused by this test.
        const int loadsBefore = int(f->service->requests().size());
        QJsonArray list = chats->groups().value("groups").toArray();
        list.append(QJsonObject{{"id", "grp-new"}, {"name", "Cousins' trip"},
                                {"parents", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}}}}});
        // Changes what the service will answer, not what the app has loaded, so the app knows the
        // group only after loading the list again.
        chats->groups().insert("groups", list);
        gcall->ring(QStringLiteral("grp-new"), QStringLiteral("gc-n"), std::nullopt, true, QStringLiteral("Hoa"));
        QTRY_VERIFY(incoming());
        QCOMPARE(shown("incomingGroup.calling"), QStringLiteral("Hoa is calling the group “Cousins' trip”"));
        int groupLoads = 0;
        // Adds 1 for each plain load of the parent's own groups; a load for a shared family has a
        // query and is not counted. Exactly one is expected, so a single ring must not set off
        // repeated loads.
        for (const FamilyRequest &r : f->service->requests().mid(loadsBefore))
            groupLoads += r.method == "GET" && r.path == QLatin1String("/v1/groups") && r.query.isEmpty();
        QCOMPARE(groupLoads, 1);
        incoming()->close();
        // A group that is nowhere opens nothing.
        gcall->ring(QStringLiteral("grp-none"), QStringLiteral("gc-x"), std::nullopt, true, QStringLiteral("Hoa"));
        // Leaves time for the reload that an unknown group sets off, after which there must still
        // be no screen.
        QTest::qWait(600);
        QVERIFY(!incoming());
    }
};

// The test class is declared in this .cpp file, so the code moc generates for its Q_OBJECT has to
// be included after it.
QTEST_MAIN(TestGroupCall)
#include "tst_group_call.moc"
