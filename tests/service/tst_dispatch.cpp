/*
 * Tests from end to end how realtime frames change the family store. A local service pushes text
 * frames over the socket of the own family or of a shared one, and the client's channel turns them
 * into store writes, signals or nothing. Each test signs in a session, attaches recorders, resets
 * the notification counter, pushes frames and waits until they are handled before it looks at the
 * outcome. That order matters, because loading and connecting would otherwise add to the counts.
 * Besides the result itself, the tests check how often the store notifies, that malformed frames
 * leave it untouched, and that a shared socket cannot alter devices of the own family.
 */
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/realtime_socket.h"
#include "tests/service/realtime_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

// Used both as the id in the service's list of shared families and to pick the socket a frame is
// pushed through, so the two have to agree.
const QString kSharedFamily = QStringLiteral("fam-b");

QString json(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Returns a pointer into the store's own list, or null when the id is not held. The pointer is
// good only until the device list changes, so use it at once and look the device up again after
// another push.
const ChildDevice *findDevice(const FamilyStore &store, const QString &id)
{
    for (const ChildDevice &d : store.state().devices) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

// What the channel emitted during one case, by event type (the marker
// excluded).
struct Streams {
    QList<LiveSessionEvent> liveSessionFrames;
    QList<DialEvent> dialEvents;
    QList<GroupCallEvent> groupCalls;
    QList<GroupChatEvent> groupChats;
    int groupsChanged = 0;
    QList<DeviceChatMessage> chatMessages;
    QStringList screenshotEvents;

    // The handlers capture this, so the recorder must stay where it was created and no event may
    // arrive once it is gone. Create it after the session is connected and prepared, or earlier
    // signals are counted too.
    explicit Streams(SignedInSession &session)
    {
        FamilyRealtimeChannel *c = &session.channel();
        QObject::connect(c, &FamilyRealtimeChannel::liveSession, c, [this](const LiveSessionEvent &e) { liveSessionFrames << e; });
        QObject::connect(c, &FamilyRealtimeChannel::dial, c, [this](const DialEvent &e) { dialEvents << e; });
        QObject::connect(c, &FamilyRealtimeChannel::groupCall, c, [this](const GroupCallEvent &e) { groupCalls << e; });
        QObject::connect(c, &FamilyRealtimeChannel::groupChat, c, [this](const GroupChatEvent &e) { groupChats << e; });
        QObject::connect(c, &FamilyRealtimeChannel::groupsChanged, c, [this] { ++groupsChanged; });
        QObject::connect(c, &FamilyRealtimeChannel::chatMessage, c, [this](const ChatMessageEvent &e) { chatMessages << e.message; });
        QObject::connect(c, &FamilyRealtimeChannel::screenshots, c, [this](const ScreenshotEvent &e) {
            // Events for marker-device are left out so that they do not show up in total().
            if (e.deviceId != QLatin1String("marker-device"))
                screenshotEvents << e.deviceId;
        });
    }
    // Sums the recorders so that a case can state "nothing was published" in one check. A recorder
    // added above has to be added here as well, or its signals go unnoticed.
    qsizetype total() const
    {
        return liveSessionFrames.size() + dialEvents.size() + groupCalls.size() + groupChats.size() + groupsChanged
            + chatMessages.size() + screenshotEvents.size();
    }
};

// The parts of the store the dispatch may write.
struct Snapshot {
    // Holds copies, not references, so later writes to the store cannot reach a snapshot already
    // taken.
    QList<ChildDevice> devices;
    QList<ChildRequest> requests;
    QHash<QString, LocationFix> deviceLocations;
    QSet<QString> removedDeviceIds;
    QHash<QString, int> unreadChatCounts;
    QHash<QString, QString> liveSessionFamilies;
    std::optional<QString> selectedDeviceId;
    bool tvLinked, tvLost, tvAvailable;
    int familyChangeCount;

    explicit Snapshot(const FamilyStore &s)
        : devices(s.state().devices), requests(s.state().requests), deviceLocations(s.state().deviceLocations),
          removedDeviceIds(s.state().removedDeviceIds), unreadChatCounts(s.state().unreadChatCounts),
          liveSessionFamilies(s.state().liveSessionFamilies), selectedDeviceId(s.state().selectedDeviceId), tvLinked(s.state().tvLinked),
          tvLost(s.state().tvLost), tvAvailable(s.state().tvAvailable), familyChangeCount(s.state().familyChangeCount)
    {
    }
    // The defaulted comparison takes in the members declared above. A new part of the store is
    // watched only after it has been declared here and filled in the constructor.
    bool operator==(const Snapshot &) const = default;
};

// The cases fill this struct by position: frames, family, notifications, before, check, reloads.
// Changing the order of the members changes the meaning of the whole table. An empty family means
// the own socket, and an empty before means no preparation.
struct EventCase {
    QStringList frames;
    std::optional<QString> family; // shared family socket, or the own one
    // The number of store notifications expected for all frames of the case together, not for each
    // frame.
    int notifications = 0;
    std::function<void(FamilyStore &)> before;
    std::function<void(const FamilyStore &, const Streams &)> check;
    bool reloads = false; // the event starts a REST load: wait for its notifications
};

// Goes through the regular parser so that a prepared fix has the same form as one that came in
// with a frame.
LocationFix fixAt(double lat, double lon)
{
    return parseLocationFix(QJsonObject{{"lat", lat}, {"lon", lon}});
}

// Builds the table afresh on every call, keyed by name, so two cases with the same name would
// silently become one. The checks are lambdas, and a failing QVERIFY or QCOMPARE in them returns
// from the lambda only; the failure is still recorded for the running test.
QMap<QString, EventCase> eventCases()
{
    QMap<QString, EventCase> c;
    c["pong changes nothing"] = {{"pong"}, {}, 0, {}, [](const FamilyStore &, const Streams &s) {
        QCOMPARE(s.total(), 0);
    }};
    // The device is selected and given a location first, so that there is something to clean up.
    // Dropping the device, its fix and the selection has to reach listeners as a single
    // notification, not as three.
    c["removed drops the device, its location and the selection"] = {
        {json({{"t", "removed"}, {"deviceId", "dev-phone-lan"}})}, {}, 1,
        [](FamilyStore &s) {
            s.selectDevice(QStringLiteral("dev-phone-lan"));
            s.setDeviceLocation(QStringLiteral("dev-phone-lan"), fixAt(1, 2));
        },
        [](const FamilyStore &s, const Streams &) {
            QVERIFY(!findDevice(s, "dev-phone-lan"));
            QVERIFY(s.state().removedDeviceIds.contains("dev-phone-lan"));
            QVERIFY(!s.state().deviceLocations.contains("dev-phone-lan"));
            QVERIFY(!s.state().selectedDeviceId);
            QCOMPARE(s.state().devices.size(), 2);
        }};
    // The removed id is remembered, so a device push that comes after the removal is ignored. Two
    // frames therefore give one notification.
    c["removed device never comes back through a push"] = {
        {json({{"t", "removed"}, {"deviceId", "dev-phone-lan"}}),
         json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-phone-lan"}, {"name", "Back"}}}})},
        {}, 1, {}, [](const FamilyStore &s, const Streams &) { QVERIFY(!findDevice(s, "dev-phone-lan")); }};
    // The family comes from the socket, not from the frame: the device claims fam-zz but is filed
    // under the own family, fam-nguyen.
    c["new own device joins the own family"] = {
        {json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-new"}, {"name", "Tablet"}, {"familyId", "fam-zz"}}}})},
        {}, 1, {},
        [](const FamilyStore &s, const Streams &) {
            QCOMPARE(s.state().devices.last().id, QStringLiteral("dev-new"));
            QCOMPARE(s.state().devices.last().name, QStringLiteral("Tablet"));
            QCOMPARE(s.state().devices.last().familyId, std::optional<QString>("fam-nguyen"));
        }};
    // An update of a held device may change its data but not whose it is. The frame names another
    // family and full access, yet the family, the view-only flag and the sharer's name stay as
    // they were, and only the name changes.
    c["held device keeps its family and sharing"] = {
        {json({{"t", "device"},
               {"device", QJsonObject{{"id", "dev-pc-minh"}, {"name", "Renamed"}, {"familyId", "fam-y"}, {"access", "full"}}}})},
        kSharedFamily, 1,
        [](FamilyStore &s) {
            // Hands the device to the shared family beforehand, because a shared socket is refused
            // for devices of the own family and the push would have no effect.
            ChildDevice d = s.state().devices.first();
            d.familyId = kSharedFamily;
            d.viewOnly = true;
            d.sharedBy = "Xuan";
            s.upsertDevice(d);
        },
        [](const FamilyStore &s, const Streams &) {
            const ChildDevice &d = s.state().devices.first();
            QCOMPARE(d.id, QStringLiteral("dev-pc-minh"));
            QCOMPARE(d.name, QStringLiteral("Renamed"));
            QCOMPARE(d.familyId, std::optional<QString>(kSharedFamily));
            QVERIFY(d.viewOnly);
            QCOMPARE(d.sharedBy, std::optional<QString>("Xuan"));
        }};
    // A new device takes its rights from the shared family's entry, set up in init(): the role
    // "view" makes it view-only. The owner's name is empty there, so the e-mail address serves as
    // the sharer's name.
    c["new device of a view-only shared family"] = {
        {json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-b1"}, {"name", "Cousin PC"}}}})}, kSharedFamily, 1, {},
        [](const FamilyStore &s, const Streams &) {
            const ChildDevice *d = findDevice(s, "dev-b1");
            QVERIFY(d);
            QCOMPARE(d->familyId, std::optional<QString>(kSharedFamily));
            QVERIFY(d->viewOnly);
            QCOMPARE(d->sharedBy, std::optional<QString>("b@example.test")); // the owner's name is empty
        }};
    c["device push with a location records it"] = {
        {json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-pc-minh"}, {"location", QJsonObject{{"lat", 10.5}, {"lon", 106.7}}}}}})},
        {}, 1, {},
        [](const FamilyStore &s, const Streams &) {
            QCOMPARE(s.state().deviceLocations.value("dev-pc-minh").latitude, 10.5);
        }};
    // A device push describes the whole device, so a missing location means there is none, and a
    // fix recorded earlier must not linger.
    c["device push without a location forgets it"] = {
        {json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-pc-minh"}}}})}, {}, 1,
        [](FamilyStore &s) { s.setDeviceLocation(QStringLiteral("dev-pc-minh"), fixAt(1, 2)); },
        [](const FamilyStore &s, const Streams &) { QVERIFY(!s.state().deviceLocations.contains("dev-pc-minh")); }};
    // The list of installed apps is left out of a status while its signature is unchanged.
    // sig-pc-1 matches the one already held, so the stored apps stay, although the frame carries
    // none, and the new lock state is still taken over.
    c["status with the held signature keeps the installed apps"] = {
        {json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", QJsonObject{{"installedSig", "sig-pc-1"}, {"locked", true}}}})},
        {}, 1, {},
        [](const FamilyStore &s, const Streams &) {
            const ChildDevice &d = s.state().devices.first();
            QVERIFY(d.status.locked);
            QVERIFY(!d.status.installedApps.isEmpty());
        }};
    // With another signature the old list no longer applies. It is emptied instead of being kept
    // under sig-pc-2, where it would pass for current.
    c["status with a new signature and no list empties the apps"] = {
        {json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", QJsonObject{{"installedSig", "sig-pc-2"}}}})}, {}, 1, {},
        [](const FamilyStore &s, const Streams &) {
            QVERIFY(s.state().devices.first().status.installedApps.isEmpty());
            QCOMPARE(s.state().devices.first().status.installedSig, std::optional<QString>("sig-pc-2"));
        }};
    // A status cannot create a device: the unknown id adds no entry and raises no notification.
    c["status of an unknown device is ignored"] = {
        {json({{"t", "status"}, {"deviceId", "dev-unknown"}, {"status", QJsonObject{{"locked", true}}}})}, {}, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(!findDevice(s, "dev-unknown")); }};
    c["smartThings sets the TV flags"] = {
        {json({{"t", "smartThings"}, {"smartThings", QJsonObject{{"available", true}, {"linked", true}, {"lost", true}}}})}, {}, 1, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(s.state().tvAvailable && s.state().tvLinked && s.state().tvLost); }};
    // The store notes which family a live session belongs to, here s1 for the shared family, but
    // does so without a notification. The frame is also published with the family of the socket it
    // came through.
    c["rc started on a shared family records the session"] = {
        {json({{"t", "rc"}, {"op", "started"}, {"sid", "s1"}, {"deviceId", "dev-b1"}})}, kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &st) {
            QCOMPARE(s.state().liveSessionFamilies.value("s1"), kSharedFamily);
            QCOMPARE(st.liveSessionFrames.size(), 1);
            const LiveSessionEvent &e = st.liveSessionFrames.first();
            QCOMPARE(e.sid, std::optional<QString>("s1"));
            QCOMPARE(e.op, QStringLiteral("started"));
            QCOMPARE(e.deviceId, std::optional<QString>("dev-b1"));
            QCOMPARE(e.family, std::optional<QString>(kSharedFamily));
            QVERIFY(!e.log);
        }};
    // The log variant carries the same op and sid, but is marked as log and must not enter the
    // session into the store.
    c["rcLog on the own family is only published"] = {
        {json({{"t", "rcLog"}, {"op", "started"}, {"sid", "s2"}, {"deviceId", "dev-pc-minh"}})}, {}, 0, {},
        [](const FamilyStore &s, const Streams &st) {
            QVERIFY(s.state().liveSessionFamilies.isEmpty());
            QCOMPARE(st.liveSessionFrames.size(), 1);
            QVERIFY(st.liveSessionFrames.first().log);
        }};
    c["shots publishes the device id"] = {
        {json({{"t", "shots"}, {"deviceId", "dev-pc-minh"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) { QCOMPARE(st.screenshotEvents, QStringList{"dev-pc-minh"}); }};
    // video is sent as false on purpose: a frame without it could not show that the value is read
    // at all.
    c["dial publishes the frame"] = {
        {json({{"t", "dial"}, {"deviceId", "dev-phone-lan"}, {"op", "ring"}, {"id", "r1"}, {"video", false},
               {"at", "2026-12-31T08:00:00Z"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) {
            QCOMPARE(st.dialEvents.size(), 1);
            const DialEvent &e = st.dialEvents.first();
            QCOMPARE(e.op, QStringLiteral("ring"));
            QCOMPARE(e.deviceId, QStringLiteral("dev-phone-lan"));
            QCOMPARE(e.ringId, std::optional<QString>("r1"));
            QVERIFY(!e.video);
            QCOMPARE(e.at, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 31), QTime(8, 0), Qt::UTC)));
        }};
    // With neither a device nor a ring id there is nothing to act on, so no event is published.
    c["dial without a device id stops"] = {{json({{"t", "dial"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) { QCOMPARE(st.total(), 0); }};
    // An end is the exception: its ring id says which call is over, so it is published with an
    // empty device id.
    c["dial end without a device id publishes its ring id"] = {{json({{"t", "dial"}, {"op", "end"}, {"id", "r1"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) {
            QCOMPARE(st.dialEvents.size(), 1);
            QCOMPARE(st.dialEvents.first().op, QStringLiteral("end"));
            QCOMPARE(st.dialEvents.first().ringId, std::optional<QString>("r1"));
            QVERIFY(st.dialEvents.first().deviceId.isEmpty());
        }};
    c["location records the fix"] = {
        {json({{"t", "location"}, {"deviceId", "dev-tv-living"}, {"location", QJsonObject{{"lat", 21.0}, {"lon", 105.8}, {"acc", 12}}}})},
        {}, 1, {},
        [](const FamilyStore &s, const Streams &) { QCOMPARE(s.state().deviceLocations.value("dev-tv-living").accuracyMeters, 12.0); }};
    // Three kinds of group frame in one case, none of which notifies the store. The numeric group
    // id 7 arrives as the text "7", and a call that does not mention video counts as a video call.
    c["group frames go to the group stream"] = {
        {json({{"t", "gchat"}, {"message", QJsonObject{{"id", 1}, {"groupId", "g1"}, {"text", "hi"}}}}), json({{"t", "groups"}}),
         json({{"t", "gcall"}, {"op", "ring"}, {"groupId", 7}, {"callId", "c1"}, {"by", "Hoa"}})},
        {}, 0, {},
        [](const FamilyStore &, const Streams &st) {
            QCOMPARE(st.groupChats.size(), 1);
            QCOMPARE(st.groupChats.first().message.groupId, QStringLiteral("g1"));
            QCOMPARE(st.groupChats.first().message.text, QStringLiteral("hi"));
            QCOMPARE(st.groupsChanged, 1);
            QCOMPARE(st.groupCalls.size(), 1);
            const GroupCallEvent &call = st.groupCalls.first();
            QCOMPARE(call.groupId, QStringLiteral("7"));
            QCOMPARE(call.callId, std::optional<QString>("c1"));
            QCOMPARE(call.by, QStringLiteral("Hoa"));
            QVERIFY(call.video);
        }};
    // Four frames are sent and read back in the order they were pushed. The code 409 is taken only
    // when it is a number; in the last frame it is text, so the event is still published but
    // without a code.
    c["rc signal carries its payload, error its code"] = {
        {json({{"t", "rc"}, {"op", "signal"}, {"sid", "s3"}, {"data", QJsonObject{{"sdp", QJsonObject{{"type", "answer"}}}}}}),
         json({{"t", "rc"}, {"op", "error"}, {"deviceId", "dev-pc-minh"}, {"kind", "camera"}, {"code", 409}}),
         json({{"t", "rc"}, {"op", "started"}, {"sid", "s4"}, {"ice", QJsonArray{QJsonObject{{"urls", "stun:x:1"}}}}}),
         json({{"t", "rc"}, {"op", "error"}, {"code", "409"}})},
        {}, 0, {},
        [](const FamilyStore &, const Streams &st) {
            QCOMPARE(st.liveSessionFrames.size(), 4);
            // The payload is handed on as a map of variants, so nested objects are reached step by
            // step with toMap().
            QCOMPARE(st.liveSessionFrames.at(0).data.value("sdp").toMap().value("type").toString(), QStringLiteral("answer"));
            QCOMPARE(st.liveSessionFrames.at(1).code, std::optional<int>(409));
            QCOMPARE(st.liveSessionFrames.at(1).kind, std::optional<QString>("camera"));
            QCOMPARE(st.liveSessionFrames.at(2).ice->size(), 1);
            QVERIFY(!st.liveSessionFrames.at(3).code); // a code that is not an integer
        }};
    c["gchat without a message object is dropped"] = {{json({{"t", "gchat"}, {"message", "hi"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) { QCOMPARE(st.total(), 0); }};
    // The message goes two ways: it is published to listeners and also raises the unread count of
    // its device, and only the count causes a notification.
    c["chat from the child counts as unread"] = {
        {json({{"t", "chat"}, {"message", QJsonObject{{"id", 7}, {"deviceId", "dev-phone-lan"}, {"from", "child"}, {"text", "hi"}}}})},
        {}, 1, {},
        [](const FamilyStore &s, const Streams &st) {
            QCOMPARE(st.chatMessages.size(), 1);
            QCOMPARE(st.chatMessages.first().text, QStringLiteral("hi"));
            QCOMPARE(s.state().unreadChatCounts.value("dev-phone-lan"), 1);
        }};
    // The chat is opened before the push. The message must still be published, since the open view
    // lives on that signal, but the reader has it in front of them and nothing is left unread.
    c["chat of the open chat is not counted"] = {
        {json({{"t", "chat"}, {"message", QJsonObject{{"id", 8}, {"deviceId", "dev-phone-lan"}, {"from", "child"}}}})}, {}, 0,
        [](FamilyStore &s) { s.setOpenChatDevice(QStringLiteral("dev-phone-lan")); },
        [](const FamilyStore &s, const Streams &st) {
            QCOMPARE(st.chatMessages.size(), 1);
            QVERIFY(!s.state().unreadChatCounts.contains("dev-phone-lan"));
        }};
    // Only messages from the child count as unread; one sent by a parent is published and leaves
    // the counters empty.
    c["chat from a parent is not counted"] = {
        {json({{"t", "chat"}, {"message", QJsonObject{{"id", 9}, {"deviceId", "dev-phone-lan"}, {"from", "parent"}}}})}, {}, 0, {},
        [](const FamilyStore &s, const Streams &st) {
            QCOMPARE(st.chatMessages.size(), 1);
            QVERIFY(s.state().unreadChatCounts.isEmpty());
        }};
    // The family reload notifies, then the invitations load it starts.
    for (const char *t : {"members", "scope"}) {
        // The last value marks the case as reloading, so the test waits for the two notifications
        // instead of expecting them right after the frame. The change counter rises by one, not
        // once per notification.
        c[QStringLiteral("%1 counts and reloads the family").arg(t)] = {
            {json({{"t", t}})}, {}, 2, {},
            [](const FamilyStore &s, const Streams &) { QCOMPARE(s.state().familyChangeCount, 1); }, true};
    }
    // The frame carries no data itself. The one invitation comes from the service state prepared
    // in init(), which shows that the list was fetched.
    c["invitation reloads the invitations"] = {
        {json({{"t", "invitation"}})}, {}, 1, {},
        [](const FamilyStore &s, const Streams &) { QCOMPARE(s.state().invitations.size(), 1); }, true};
    // The service starts with one request, so the list holds two afterwards, with the new one in
    // front.
    c["request goes first"] = {
        {json({{"t", "request"}, {"request", QJsonObject{{"id", "req-2"}, {"device_id", "dev-pc-minh"}, {"minutes", 15}}}})}, {}, 1, {},
        [](const FamilyStore &s, const Streams &) {
            QCOMPARE(s.state().requests.size(), 2);
            QCOMPARE(s.state().requests.first().id, QStringLiteral("req-2"));
        }};
    // After the three pushes the heads were req-9, req-1 and req-9 again. The repeated id replaces
    // its old entry, so req-9 shows 20 minutes instead of 15, and req-1 slips to second place.
    // Each push notifies, even when the length stays the same.
    c["a repeated request keeps one entry, moved to the head"] = {
        {json({{"t", "request"}, {"request", QJsonObject{{"id", "req-9"}, {"device_id", "dev-pc-minh"}, {"minutes", 15}}}}),
         json({{"t", "request"}, {"request", QJsonObject{{"id", "req-1"}, {"device_id", "dev-pc-minh"}, {"minutes", 30}}}}),
         json({{"t", "request"}, {"request", QJsonObject{{"id", "req-9"}, {"device_id", "dev-pc-minh"}, {"minutes", 20}}}})},
        {}, 3, {},
        [](const FamilyStore &s, const Streams &) {
            QCOMPARE(s.state().requests.size(), 2);
            QCOMPARE(s.state().requests.at(0).id, QStringLiteral("req-9"));
            QCOMPARE(s.state().requests.at(0).minutes, 20);
            QCOMPARE(s.state().requests.at(1).id, QStringLiteral("req-1"));
            QCOMPARE(s.state().requests.at(1).minutes, 30);
        }};
    // Counting for an unknown id would leave an unread number that no device in the list could
    // show or clear.
    c["chat of a device the family lacks is not counted"] = {
        {json({{"t", "chat"}, {"message", QJsonObject{{"id", 9}, {"deviceId", "dev-unknown"}, {"from", "child"}}}})}, {}, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(s.state().unreadChatCounts.isEmpty()); }};
    c["location of a device the family lacks is dropped"] = {
        {json({{"t", "location"}, {"deviceId", "dev-unknown"}, {"location", QJsonObject{{"lat", 1}, {"lon", 2}}}})}, {}, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(!s.state().deviceLocations.contains("dev-unknown")); }};
    // A shared family's socket speaks only for that family's devices.
    c["shared socket cannot rename an own device"] = {
        {json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-pc-minh"}, {"name", "Hijacked"}}}})}, kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(findDevice(s, "dev-pc-minh")->name != QLatin1String("Hijacked")); }};
    // The refused removal must not be remembered either. Were the id added to the removed ones,
    // later pushes from the own socket would be ignored and the device would be lost all the same
    // after a reload of its data by push.
    c["shared socket cannot remove an own device"] = {
        {json({{"t", "removed"}, {"deviceId", "dev-pc-minh"}})}, kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &) {
            QVERIFY(findDevice(s, "dev-pc-minh"));
            QVERIFY(!s.state().removedDeviceIds.contains("dev-pc-minh"));
        }};
    c["shared socket cannot lock an own device"] = {
        {json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", QJsonObject{{"locked", true}, {"lockReason", "parent"}}}})},
        kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(!findDevice(s, "dev-pc-minh")->status.locked); }};
    c["shared socket cannot move an own device's location"] = {
        {json({{"t", "location"}, {"deviceId", "dev-pc-minh"}, {"location", QJsonObject{{"lat", 1}, {"lon", 2}}}})}, kSharedFamily, 0,
        {}, [](const FamilyStore &s, const Streams &) { QVERIFY(s.state().deviceLocations.value("dev-pc-minh").latitude != 1.0); }};
    c["shared socket cannot count chats of an own device"] = {
        {json({{"t", "chat"}, {"message", QJsonObject{{"id", 5}, {"deviceId", "dev-phone-lan"}, {"from", "child"}}}})}, kSharedFamily,
        0, {}, [](const FamilyStore &s, const Streams &) { QVERIFY(s.state().unreadChatCounts.isEmpty()); }};
    // The frame asks for the reverse of the flags the session starts with, so a change to any one
    // of the three fails the check.
    c["shared socket cannot set the own smart-TV link"] = {
        {json({{"t", "smartThings"}, {"smartThings", QJsonObject{{"available", false}, {"linked", false}, {"lost", true}}}})},
        kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &) { QVERIFY(s.state().tvLinked && s.state().tvAvailable && !s.state().tvLost); }};
    // The request names a device of the own family, so the list keeps just the one entry it
    // started with.
    c["shared socket cannot file a request for an own device"] = {
        {json({{"t", "request"}, {"request", QJsonObject{{"id", "req-x"}, {"device_id", "dev-pc-minh"}, {"minutes", 15}}}})},
        kSharedFamily, 0, {},
        [](const FamilyStore &s, const Streams &) { QCOMPARE(s.state().requests.size(), 1); }};
    c["unknown type is ignored"] = {{json({{"t", "weather"}, {"deviceId", "dev-pc-minh"}})}, {}, 0, {},
        [](const FamilyStore &, const Streams &st) { QCOMPARE(st.total(), 0); }};
    return c;
}

// The padding alone is one character longer than the message limit, so the whole frame is sure to
// exceed it. The rest is a valid status that would lock the device, which leaves the size as the
// only reason to drop it.
QString oversizedStatus()
{
    QJsonObject status{{"locked", true}, {"pad", QString(int(kRealtimeMessageLimit) + 1, QLatin1Char('x'))}};
    return json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", status}});
}

} // namespace

class TestDispatch : public QObject {
    Q_OBJECT
private:
    // One fixture serves the whole class, so what a test changes in the service stays until init()
    // resets it.
    std::unique_ptr<RealtimeFixture> fx;

    // A store connected to its own and the shared family.
    std::unique_ptr<SignedInSession> connectedStore(double scale = 1.0)
    {
        // Returns null when either connection fails, so callers have to check the result before
        // they use it.
        auto session = fx->makeSession(scale);
        if (!fx->connectSession(*session))
            return nullptr;
        // The shared family's socket comes up separately from the own one and may not exist yet,
        // hence the null check. Going on too early would let a push to the shared family reach
        // nobody.
        if (!QTest::qWaitFor([&] {
                const auto s = session->channel().sharedSocket(kSharedFamily);
                return s && s->state() == QAbstractSocket::ConnectedState;
            }, 20000))
            return nullptr;
        return session;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A fixture that could not be set up fails here with the TLS error text, which spares
        // every later test an unclear connection failure.
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }

    // Runs before each test and each data row. The service state is replaced first and the shared
    // family and the invitation are added to it afterwards; the other way round they would be
    // wiped. Sessions are created later, in the tests, and so load exactly this state.
    void init()
    {
        fx->service->state() = ServiceFamilyState::seeded();
        fx->service->state().family.insert(
            "shared", QJsonArray{QJsonObject{{"familyId", kSharedFamily}, {"role", "view"}, {"ownerName", ""}, {"ownerEmail", "b@example.test"}}});
        fx->service->state().invitations = QJsonArray{QJsonObject{{"id", "inv-1"}}};
        fx->service->clearRequests();
    }

    // Hands over names only, because the cases hold lambdas; the test looks its case up again by
    // that name.
    void eventsChangeTheStoreOnce_data()
    {
        QTest::addColumn<QString>("name");
        const auto cases = eventCases();
        for (auto it = cases.cbegin(); it != cases.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    void eventsChangeTheStoreOnce()
    {
        QFETCH(QString, name);
        const EventCase c = eventCases().value(name);
        auto session = connectedStore();
        QVERIFY(session);
        if (c.before)
            c.before(session->store());
        // Recording starts, and the counter is reset, only after the preparation, since selecting
        // a device or setting a location can itself notify.
        Streams streams(*session);
        fx->notifications = 0;
        for (const QString &frame : c.frames)
            QVERIFY(fx->service->realtime().pushText(frame, c.family) > 0);
        // The closing pong travels over the same socket as the tested frames. A WebSocket keeps
        // the order of messages, so once the pong is through, the frames before it have been
        // handled.
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral("pong"), c.family));
        // Reloads are separate requests to the service and may finish after the frames have
        // settled, so their notifications have to be waited for.
        if (c.reloads)
            QTRY_COMPARE(fx->notifications, c.notifications);
        // The wait above ends as soon as the expected number is reached and would not see one too
        // many. This short pause gives a surplus notification time to arrive before the exact
        // comparison.
        QTest::qWait(20); // nothing more may follow
        QCOMPARE(fx->notifications, c.notifications);
        c.check(session->store(), streams);
    }

    // The rows go from text that is not JSON at all, through wrong top-level and type values, to
    // known types whose content has the wrong shape. Some hold a usable part next to the broken
    // one, to catch a frame that is applied halfway.
    void badFramesChangeNothing_data()
    {
        QTest::addColumn<QString>("frame");
        auto row = [](const char *name, const QString &frame) { QTest::newRow(name) << frame; };
        row("not JSON", "{not json");
        row("JSON list", "[1,2]");
        row("JSON text", "\"status\"");
        row("no type", json({{"deviceId", "dev-pc-minh"}}));
        row("type is a number", json({{"t", 5}}));
        row("unknown type", json({{"t", "weather"}}));
        row("device is a text", json({{"t", "device"}, {"device", "dev-pc-minh"}}));
        row("device id is a number", json({{"t", "device"}, {"device", QJsonObject{{"id", 7}}}}));
        // The location is fine and only the name is wrong. The fix must not be stored, so the
        // device has to be read completely before anything is written.
        row("device name is a number, with a location",
            json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-pc-minh"}, {"name", 7}, {"location", QJsonObject{{"lat", 1}, {"lon", 2}}}}}}));
        // The mirror case: the device itself reads, but its location lacks a latitude, and the
        // push as a whole has to be dropped.
        row("device location without latitude",
            json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-pc-minh"}, {"location", QJsonObject{{"lon", 2}}}}}}));
        row("status device id is a number", json({{"t", "status"}, {"deviceId", 1}, {"status", QJsonObject{}}}));
        row("status is a text", json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", "online"}}));
        // Only one member inside the status is of the wrong type, and that is enough to reject the
        // whole status.
        row("status lock reason is a number", json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", QJsonObject{{"lockReason", 5}}}}));
        row("location is a number", json({{"t", "location"}, {"deviceId", "dev-pc-minh"}, {"location", 5}}));
        row("location without device id", json({{"t", "location"}, {"location", QJsonObject{{"lat", 1}, {"lon", 2}}}}));
        row("chat message is a list", json({{"t", "chat"}, {"message", QJsonArray{}}}));
        row("chat message without id", json({{"t", "chat"}, {"message", QJsonObject{{"deviceId", "dev-phone-lan"}, {"from", "child"}}}}));
        row("request is a text", json({{"t", "request"}, {"request", "req-9"}}));
        row("request without minutes", json({{"t", "request"}, {"request", QJsonObject{{"id", "req-9"}, {"device_id", "dev-pc-minh"}}}}));
        row("frame far larger than any event", oversizedStatus());
    }

    void badFramesChangeNothing()
    {
        QFETCH(QString, frame);
        auto session = connectedStore();
        QVERIFY(session);
        // QPointer turns null when the socket is deleted. The comparison further down therefore
        // shows that the same connection survived, not that a new one took its place.
        QPointer<QWebSocket> socket = session->channel().ownSocket();
        // Taken after connecting and right before the push, so any difference comes from the bad
        // frame.
        const Snapshot before(session->store());
        Streams streams(*session);
        fx->notifications = 0;
        QVERIFY(fx->pushAndSettle(*session, frame));
        QCOMPARE(fx->notifications, 0);
        QCOMPARE(streams.total(), 0);
        QVERIFY(Snapshot(session->store()) == before);
        // The same socket still carries events.
        QCOMPARE(session->channel().ownSocket(), socket);
        // An unchanged socket could still have stopped delivering, so a valid removal is sent
        // after the bad frame and has to take effect with one notification.
        QVERIFY(fx->pushAndSettle(*session, json({{"t", "removed"}, {"deviceId", "dev-tv-living"}})));
        QCOMPARE(fx->notifications, 1);
        QVERIFY(!findDevice(session->store(), "dev-tv-living"));
    }

    // There are two limits. A frame above the message limit is dropped and the connection stays,
    // as the oversized row above shows. One above the protocol limit costs the connection, and the
    // client has to come back by itself with its data intact.
    void frameAboveTheProtocolLimitReconnects()
    {
        auto session = connectedStore(0.01);
        QVERIFY(session);
        QPointer<QWebSocket> socket = session->channel().ownSocket();
        const QList<ChildDevice> devices = session->store().state().devices;
        QString huge = QString(int(kRealtimeProtocolLimit) + 1024, QLatin1Char('x'));
        // Pushed without waiting for it to settle, because this connection is expected to go away
        // and nothing sent after the frame could be relied on to arrive.
        QVERIFY(fx->service->realtime().pushText(json({{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"pad", huge}})) > 0);
        // Gives the large text back before the wait, when it is no longer needed.
        huge.clear();
        // The own socket may be null between the two connections, may still be the old one, or may
        // be new but not yet connected, so all three conditions are needed before going on.
        QTRY_VERIFY_WITH_TIMEOUT(session->channel().ownSocket() && session->channel().ownSocket() != socket
                                     && session->channel().ownSocket()->state() == QAbstractSocket::ConnectedState, TLM_CONDITION_WAIT_MS);
        // Losing the connection and coming back must not alter the devices; the removal that
        // follows shows that the new socket delivers events.
        QCOMPARE(session->store().state().devices, devices);
        QVERIFY(fx->pushAndSettle(*session, json({{"t", "removed"}, {"deviceId", "dev-tv-living"}})));
        QVERIFY(!findDevice(session->store(), "dev-tv-living"));
    }

    // A "removed" for an id nobody holds yet hides nothing that arrives
    // later, whichever family's socket sent it.
    void removalOfAnUnknownIdHidesNothing_data()
    {
        QTest::addColumn<QString>("remover"); // empty: the own family
        QTest::newRow("shared family") << kSharedFamily;
        QTest::newRow("own family") << QString();
    }
    // If the unknown id were remembered as removed, a family could block a device of another
    // family in advance just by naming its id. The later device push comes through the own socket
    // in both rows and has to be accepted.
    void removalOfAnUnknownIdHidesNothing()
    {
        QFETCH(QString, remover);
        auto session = connectedStore();
        QVERIFY(session);
        const std::optional<QString> from = remover.isEmpty() ? std::nullopt : std::optional<QString>(remover);
        fx->notifications = 0;
        QVERIFY(fx->pushAndSettle(*session, json({{"t", "removed"}, {"deviceId", "dev-next"}}), from));
        // With nothing to remove there is no change to report, so the store stays silent.
        QCOMPARE(fx->notifications, 0);
        QVERIFY(session->store().state().removedDeviceIds.isEmpty());
        QVERIFY(fx->pushAndSettle(*session, json({{"t", "device"}, {"device", QJsonObject{{"id", "dev-next"}, {"name", "Next"}}}})));
        QVERIFY(findDevice(session->store(), "dev-next"));
        QCOMPARE(findDevice(session->store(), "dev-next")->familyId, std::optional<QString>("fam-nguyen"));
    }

    // A flood of distinct requests keeps the newest ones, each id once.
    void requestFloodKeepsTheNewest()
    {
        // The store caps its request list. The test pushes 50 more than fit and then repeats one
        // that is still held, to see that the cap, the order and the uniqueness hold together.
        auto session = connectedStore();
        QVERIFY(session);
        const auto request = [](int i) {
            return json({{"t", "request"},
                         {"request", QJsonObject{{"id", QStringLiteral("flood-%1").arg(i)}, {"device_id", "dev-pc-minh"}, {"minutes", 15}}}});
        };
        const int n = int(FamilyStore::maxRequests) + 50;
        for (int i = 0; i < n; ++i)
            QVERIFY(fx->service->realtime().pushText(request(i)) > 0);
        // A held id pushed again moves to the head, once.
        QVERIFY(fx->service->realtime().pushText(request(n - 5)) > 0);
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral("pong")));
        // A reference into the store, not a copy, so the checks after removeRequest() see the
        // shortened list without fetching it again.
        const QList<ChildRequest> &requests = session->store().state().requests;
        QCOMPARE(requests.size(), FamilyStore::maxRequests);
        // Newest come first. The repeated n - 5 leads, followed by n - 1, the last one of the
        // loop. Moving a held entry pushes nothing out, so the oldest survivor is n - maxRequests,
        // which is flood-50.
        QCOMPARE(requests.first().id, QStringLiteral("flood-%1").arg(n - 5));
        QCOMPARE(requests.at(1).id, QStringLiteral("flood-%1").arg(n - 1));
        QCOMPARE(requests.last().id, QStringLiteral("flood-%1").arg(n - int(FamilyStore::maxRequests)));
        QSet<QString> ids;
        for (const ChildRequest &r : requests)
            ids.insert(r.id);
        // The set drops repeated ids, so equal sizes mean that no id occurs twice, including the
        // one that was pushed again.
        QCOMPARE(ids.size(), requests.size());
        // Answering one of them still finds it.
        session->store().removeRequest(QStringLiteral("flood-%1").arg(n - 1));
        // Taking out n - 1 shortens the list by one and moves n - 2 up to the second place, behind
        // the repeated request.
        QCOMPARE(requests.size(), FamilyStore::maxRequests - 1);
        QCOMPARE(requests.at(1).id, QStringLiteral("flood-%1").arg(n - 2));
    }
};

QTEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
