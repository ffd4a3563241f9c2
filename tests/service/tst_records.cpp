/*
 * Checks that JSON records of devices, statuses, policies, family members, requests, locations and
 * chat messages are read and written as expected, and that bad input is handled in a fixed way.
 * Small helpers turn JSON literals into objects and parsed values into text, and the slots of one
 * test class pass these to the parsers. Table-driven slots take their rows from a slot of the same
 * name ending in _data, which runs first. Across the tables, input falls into three groups: it is
 * read, it is replaced by a default or dropped, or it makes the whole record fail with an
 * exception. The slots share no state, so each can run alone.
 */
#include "app/service/child_device.h"
#include "app/service/chat_message.h"
#include "app/service/child_request.h"
#include "app/service/device_chat_message.h"
#include "app/service/family_invitation.h"
#include "app/service/family_membership.h"
#include "app/service/location_fix.h"
#include "app/service/record_error.h"
#include "app/service/record_json.h"
#include "app/service/string_int_map.h"
#include "app/service/string_set.h"
#include "app/service/tv_link_flags.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

// Turns a literal into an object for tests that need well-formed JSON. A typo in the literal ends
// the whole test program with the text printed, rather than letting a parser see an empty object
// and pass on its defaults.
QJsonObject obj(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    // An array or other non-object document is refused here too, even though it parsed without
    // error.
    if (!doc.isObject())
        qFatal("bad test JSON: %s: %s", json, qPrintable(error.errorString()));
    return doc.object();
}

// Gives a parser a bare JSON value wrapped under "v". With "{}" the lookup finds nothing and
// returns an Undefined value, which is how the tests stand in for an absent member.
QJsonValue member(const char *json)
{
    return obj(json).value(QLatin1StringView("v"));
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Used where a parser falls back to the current time, which no test can know exactly. The
// difference is taken in either direction and must stay under five whole seconds.
bool isAboutNow(const QDateTime &t)
{
    return t.isValid() && qAbs(t.secsTo(QDateTime::currentDateTimeUtc())) < 5;
}

using Parse = std::function<void(const QJsonObject &)>;
// Reads one field of a record and shows it as text, so that rows of several
// records share one table; "fails" when the record cannot be read.
using Read = std::function<QString(const QJsonObject &)>;

// Keeps an absent number apart from a zero: an empty optional becomes "none", while 0 becomes "0".
// The table of impossible values depends on that difference.
QString shown(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QStringLiteral("none");
}

// Writes a map as "key=value" pairs with a blank between them, in the map's own iteration order,
// so two entries read like "1=60 7=240" and an empty map gives an empty text. Optionals and
// std::set<int> go to the plain overloads, which win over this template for an exact match.
template <typename Map>
QString shown(const Map &map)
{
    QStringList entries;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        entries.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    return entries.join(u' ');
}

// std::set iterates in ascending order without duplicates, so the text does not depend on the
// order of the days in the JSON.
QString shown(const std::set<int> &set)
{
    QStringList items;
    for (int n : set)
        items.append(QString::number(n));
    return items.join(u' ');
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, except those
// ending in _data, which only fill the table for the slot they are named after. A new test
// therefore has to be declared under the same slots section.
class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- times -----------------------------------------------------------
    void readsIsoTimes_data()
    {
        // Column names and types must match the QFETCH calls in the test slot. String literals
        // streamed into a row are stored as QString, which is why text columns are declared with
        // that type and not as const char pointers.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: unparsable
        QTest::newRow("utc") << "2026-03-04T05:06:07Z" << utc(2026, 3, 4, 5, 6, 7);
        QTest::newRow("milliseconds") << "2026-03-04T05:06:07.250Z" << utc(2026, 3, 4, 5, 6, 7, 250);
        // QDateTime holds milliseconds, so of .123456 only 123 is expected to remain; the rest is
        // cut off.
        QTest::newRow("microseconds") << "2026-03-04T05:06:07.123456Z" << utc(2026, 3, 4, 5, 6, 7, 123);
        // The offset is subtracted to reach UTC: 12:06:07 at +07:00 is 05:06:07. In the next row
        // 00:06:07 at -05:00 gains five hours and lands on the same instant.
        QTest::newRow("offset") << "2026-03-04T12:06:07+07:00" << utc(2026, 3, 4, 5, 6, 7);
        QTest::newRow("negative offset") << "2026-03-04T00:06:07-05:00" << utc(2026, 3, 4, 5, 6, 7);
        QTest::newRow("no seconds fraction digits") << "2026-03-04T05:06:07.Z" << QDateTime();
        // The expected value is built in local time as well, so the row holds in whatever time
        // zone the test machine uses.
        QTest::newRow("no zone is local time")
            << "2026-03-04T05:06:07" << QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
        QTest::newRow("impossible date") << "2026-02-30T05:06:07Z" << QDateTime();
        QTest::newRow("garbage") << "yesterday" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void readsIsoTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime t = recordjson::parseIsoTime(text);
        // Validity is compared first because milliseconds since the epoch mean nothing for an
        // invalid time. Comparing instants afterwards leaves out whether the parser returns UTC,
        // an offset or local time.
        QCOMPARE(t.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(t.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    void writesTimesAsUtcWithZ()
    {
        // Starting from a local time makes the writer convert back to UTC. The 8 milliseconds must
        // come out as .008, padded to three digits.
        const QDateTime local = utc(2026, 3, 4, 5, 6, 7, 8).toLocalTime();
        QCOMPARE(recordjson::timeToText(local), QStringLiteral("2026-03-04T05:06:07.008Z"));
    }

    // --- ChildDevice -----------------------------------------------------
    void deviceWithOnlyAnIdHasDefaults()
    {
        const ChildDevice d = parseChildDevice(QStringLiteral("a"), obj(R"({"id":"a"})"));
        ChildDevice expected;
        expected.id = QStringLiteral("a");
        // Comparing whole records also covers members that are not named in this test. The checks
        // below then pin what the defaults actually are, which a comparison with a
        // default-constructed record cannot show.
        QVERIFY(d == expected);
        QVERIFY(d.name.isEmpty() && d.childName.isEmpty());
        QVERIFY(d.platform == DevicePlatform::windows);
        QVERIFY(d.policy == DevicePolicy{} && d.status == DeviceStatus{});
        QVERIFY(!d.command && !d.familyId && !d.viewOnly && !d.sharedBy);
    }

    void deviceMembers_data()
    {
        // These rows hold unexpected values that must not make the device fail. An unknown
        // platform reads as windows, and only the text "view" in "access" sets viewOnly; other
        // texts or types leave it false.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<bool>("hasCommand");
        QTest::newRow("smart TV") << R"({"platform":"samsungTv"})" << "samsungTv" << false << false;
        QTest::newRow("unknown platform") << R"({"platform":"linux"})" << "windows" << false << false;
        QTest::newRow("view access") << R"({"access":"view"})" << "windows" << true << false;
        QTest::newRow("full access") << R"({"access":"full"})" << "windows" << false << false;
        QTest::newRow("access not a text") << R"({"access":true})" << "windows" << false << false;
        // A command that is not an object counts as no command. Wrongly typed members inside a
        // command object are another matter and make the device fail, as illTypedDeviceMembersFail
        // shows.
        QTest::newRow("command as text") << R"({"command":"restart"})" << "windows" << false << false;
        QTest::newRow("command object") << R"({"command":{"type":"powerOn"}})" << "windows" << false << true;
        // A list for the policy and a text for the status both fall back to defaults. The last
        // check of the test slot verifies this, and it holds for the other rows because they give
        // neither member.
        QTest::newRow("policy not an object") << R"({"policy":[1],"status":"x"})" << "windows" << false << false;
    }
    void deviceMembers()
    {
        QFETCH(QString, json);
        QFETCH(QString, platform);
        QFETCH(bool, viewOnly);
        QFETCH(bool, hasCommand);
        const ChildDevice d = parseChildDevice(QStringLiteral("d"), QJsonDocument::fromJson(json.toUtf8()).object());
        // The platform is compared by its JSON name, so a failing row prints readable text instead
        // of an enum number.
        QCOMPARE(QString(enumName(d.platform)), platform);
        QCOMPARE(d.viewOnly, viewOnly);
        QCOMPARE(d.command.has_value(), hasCommand);
        QVERIFY(d.policy == DevicePolicy{} && d.status == DeviceStatus{});
    }

    void commandObjectDefaults()
    {
        const ChildDevice d = parseChildDevice(QStringLiteral("d"), obj(R"({"command":{"type":"powerOn"}})"));
        QVERIFY(d.command);
        QCOMPARE(d.command->id, QString());
        QVERIFY(d.command->type == DeviceCommandType::powerOn);
        // A missing creation time becomes the epoch, not the current time. The last line of this
        // test shows the same for a text that is no time, such as "soon"; a number there is
        // refused instead.
        QCOMPARE(d.command->createdAt.toMSecsSinceEpoch(), 0);
        QVERIFY(!d.command->target);
        QCOMPARE(parseDeviceCommand(obj(R"({"createdAt":"soon","type":"reboot"})")).createdAt.toMSecsSinceEpoch(), 0);
    }

    void deviceCommandWriterRoundTrips()
    {
        // With no target the writer must leave the key out altogether, since the whole object is
        // compared and a null member would differ. The time gains ".000" because milliseconds are
        // written even when they are zero.
        DeviceCommand c{QStringLiteral("c1"), DeviceCommandType::closeApp, utc(2026, 1, 2, 3, 4, 5), std::nullopt};
        QJsonObject json = deviceCommandToJson(c);
        QCOMPARE(json, obj(R"({"id":"c1","type":"closeApp","createdAt":"2026-01-02T03:04:05.000Z"})"));
        QVERIFY(parseDeviceCommand(json) == c);
        // The second pass sets the optional target, so both the present and the absent form
        // survive writing and reading back.
        c.target = QStringLiteral("game.exe");
        json = deviceCommandToJson(c);
        QCOMPARE(json.value(QLatin1StringView("target")).toString(), QStringLiteral("game.exe"));
        QVERIFY(parseDeviceCommand(json) == c);
    }

    void illTypedDeviceMembersFail_data()
    {
        // Each row has one member of the wrong JSON type. The last two rows show that an error
        // inside the nested status or policy reaches the caller of parseChildDevice and is not
        // swallowed into a default.
        QTest::addColumn<QString>("json");
        QTest::newRow("name") << R"({"name":5})";
        QTest::newRow("childName") << R"({"childName":["x"]})";
        QTest::newRow("familyId") << R"({"familyId":{}})";
        QTest::newRow("sharedBy") << R"({"sharedBy":true})";
        QTest::newRow("command id") << R"({"command":{"id":3}})";
        QTest::newRow("command target") << R"({"command":{"target":3}})";
        QTest::newRow("command createdAt") << R"({"command":{"createdAt":1700000000}})";
        QTest::newRow("inside the status") << R"({"status":{"locked":"yes"}})";
        QTest::newRow("inside the policy") << R"({"policy":{"bonusMin":"5"}})";
    }
    void illTypedDeviceMembersFail()
    {
        // Text that is not valid JSON would turn into an empty object here, which reads without an
        // exception, so a typo in a row shows up as a failing row.
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError,
                                 parseChildDevice(QStringLiteral("d"), QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    void deviceIdFromMember()
    {
        // ChildDevice::fromJson takes the id from the object and throws without one, whereas
        // parseChildDevice is given the id by its caller and works on objects that have none.
        QCOMPARE(ChildDevice::fromJson(obj(R"({"id":"x1","name":"Laptop"})")).id, QStringLiteral("x1"));
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, ChildDevice::fromJson(obj(R"({"name":"Laptop"})")));
    }

    void copyChildDeviceWithReplacesOnlyGivenFields()
    {
        ChildDevice d = parseChildDevice(
            QStringLiteral("d1"),
            obj(R"({"name":"PC","childName":"An","platform":"macos","familyId":"f1","sharedBy":"Bo","access":"view",
                    "command":{"id":"c","type":"restart"}})"));
        // Only the named initializer is set; the members left out tell the copy to keep the old
        // value. Comparing with a hand-edited copy of the device proves that nothing else moved.
        const ChildDevice renamed = copyChildDeviceWith(d, {.name = QStringLiteral("Mac")});
        QCOMPARE(renamed.name, QStringLiteral("Mac"));
        ChildDevice expected = d;
        expected.name = QStringLiteral("Mac");
        QVERIFY(renamed == expected);

        // sharedBy is itself optional, so a plain value could not tell "leave as it is" from
        // "clear it". It is passed as a function: leaving it out keeps the old text, and one that
        // returns an empty optional removes it.
        const ChildDevice unshared = copyChildDeviceWith(d, {.viewOnly = false, .sharedBy = [] {
            return std::optional<QString>();
        }});
        QVERIFY(!unshared.sharedBy);
        QVERIFY(!unshared.viewOnly);
        QCOMPARE(unshared.familyId, d.familyId);
        QVERIFY(unshared.command == d.command && unshared.platform == DevicePlatform::macos);
    }

    // --- DeviceStatus ----------------------------------------------------
    void missingStatusIsEmpty_data()
    {
        // Null and Undefined are different kinds of QJsonValue: the first is a member written as
        // null, the second is what a lookup of an absent key returns. Both must read like an empty
        // object, and so must a plain text.
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("online"));
        QTest::newRow("empty object") << QJsonValue(QJsonObject());
    }
    void missingStatusIsEmpty()
    {
        QFETCH(QJsonValue, value);
        const DeviceStatus s = parseDeviceStatus(value);
        QVERIFY(s == DeviceStatus{});
        QVERIFY(!s.locked && !s.lastSeen && s.warnings.isEmpty() && s.hardware.isEmpty());
    }

    void statusMembersAreFiltered()
    {
        // One object mixes good and bad entries to show that bad ones are dropped singly while
        // their neighbours stay. Text lists keep only texts, and the hw and perms maps keep only
        // real truth values, so "yes" and 1 disappear.
        const DeviceStatus s = parseDeviceStatus(obj(R"({
            "warnings": ["accessibilityOff", 5, null],
            "features": ["call", {"x":1}],
            "hw": {"camera": true, "mic": "yes"},
            "perms": {"location": false, "sms": 1},
            "remainingMin": 12.9, "todayMin": -0.5,
            "iosDiag": {"usage": {"allApps": 40}},
            "iosGroups": [{"id": 7}, {"id": "g1"}, "g2", {"id": "g3", "name": 12}],
            "runningApps": [{"id": "a", "process": "a.exe"}, 3],
            "todayTopApps": {"yt": 30.7},
            "lastSeen": "not a time",
            "pausedUntil": "2026-01-01T00:00:00Z"
        })"));
        QCOMPARE(s.warnings, QStringList{"accessibilityOff"});
        QCOMPARE(s.features, QStringList{"call"});
        QCOMPARE(s.hardware, (QMap<QString, bool>{{"camera", true}}));
        QCOMPARE(s.permissions, (QMap<QString, bool>{{"location", false}}));
        // Fractions are cut toward zero: 12.9 gives 12. In the next line -0.5 gives 0, so it
        // counts as zero minutes and not as a negative value, which would be read as absent.
        QCOMPARE(s.remainingMin, std::optional<int>(12));
        QCOMPARE(s.todayMin, std::optional<int>(0));
        QCOMPARE(s.iosAllAppsUsage, std::optional<int>(40));
        // Two of the four groups remain. The entry with the number 7 as its id and the bare text
        // "g2" are dropped, while a missing name becomes empty and the number 12 as a name becomes
        // the text "12".
        QCOMPARE(s.iosGroups.size(), 2);
        QVERIFY(s.iosGroups[0] == (IosGroup{"g1", ""}));
        QVERIFY(s.iosGroups[1] == (IosGroup{"g3", "12"}));
        QCOMPARE(s.runningApps.size(), 1);
        QVERIFY(s.runningApps[0] == (ProcessEntry{"a", "", "a.exe"}));
        QCOMPARE(s.todayTopApps.value("yt"), 30);
        // A text that is no time leaves lastSeen empty, whereas a number in its place makes the
        // whole status fail.
        QVERIFY(!s.lastSeen);
        QCOMPARE(s.pausedUntil, std::optional<QDateTime>(utc(2026, 1, 1, 0, 0)));
    }

    void statusParts()
    {
        // The all-apps usage sits three levels deep, in iosDiag, usage and allApps. Stopping at
        // either of the outer levels must give no value and no exception.
        QVERIFY(!parseDeviceStatus(obj(R"({"iosDiag": {}})")).iosAllAppsUsage);
        QVERIFY(!parseDeviceStatus(obj(R"({"iosDiag": {"usage": {}}})")).iosAllAppsUsage);

        const DeviceStatus gap = parseDeviceStatus(obj(R"({"agentGap": {"to": "2026-01-01T10:00:00Z"}})"));
        QVERIFY(gap.agentGap);
        // A gap with only its end is kept, with the epoch as its start. That start lies before the
        // end, so the rule that a gap may not end before it begins still holds.
        QCOMPARE(gap.agentGap->from.toMSecsSinceEpoch(), 0);
        QCOMPARE(gap.agentGap->to, utc(2026, 1, 1, 10, 0));
        // For these four members a value that is not an object reads as absent. iosDiag is
        // stricter and fails on a number, as illTypedStatusMembersFail_data shows.
        QVERIFY(!parseDeviceStatus(obj(R"({"agentGap": "x", "iosProtect": 1, "upd": [], "iosUsage": 2})")).agentGap);

        const DeviceStatus ios = parseDeviceStatus(obj(R"({
            "iosProtect": {"screenTime": true, "removalBlocked": "true", "passcodeDone": 1},
            "iosUsage": {"day": 20260101, "total": 95.5, "groups": {"games": 30, "social": "x"}}})"));
        // Only a JSON true counts as true here: the text "true" and the number 1 both give false,
        // without an exception. The second member is the absent "auth" text.
        QVERIFY(ios.iosProtection == (IosProtection{true, std::nullopt, false, false}));
        QVERIFY(ios.iosUsage);
        // A day written as a number is taken over as text, so 20260101 becomes "20260101". In the
        // groups below, the text "x" is dropped, while the same mistake in todayTopApps is an
        // error.
        QCOMPARE(ios.iosUsage->day, QStringLiteral("20260101"));
        QCOMPARE(ios.iosUsage->total, std::optional<int>(95));
        QCOMPARE(ios.iosUsage->groups, (QMap<QString, int>{{"games", 30}}));

        const DeviceStatus upd = parseDeviceStatus(obj(R"({
            "upd": {"version": "2.1"},
            "installBlocked": [{"id": "com.game"}, {"name": "Chess", "id": "c", "at": "2026-01-01T00:00:00Z"}, {}, 4]})"));
        // An update object without a state still counts as present, with an empty state, so the
        // members it does have are not lost.
        QVERIFY(upd.updateRequest == (UpdateRequestState{"", std::nullopt, "2.1", std::nullopt, std::nullopt}));
        QCOMPARE(upd.installBlocked.size(), 3);
        // A blocked install without a name shows its id instead. An empty object is kept as an
        // entry with an empty name, and only the number 4 is dropped, which leaves three of the
        // four entries.
        QVERIFY(upd.installBlocked[0] == (BlockedInstall{"com.game", "com.game", std::nullopt}));
        QVERIFY(upd.installBlocked[1] == (BlockedInstall{"Chess", "c", utc(2026, 1, 1, 0, 0)}));
        QCOMPARE(upd.installBlocked[2].name, QString());
    }

    void illTypedStatusMembersFail_data()
    {
        // Unlike the filtered entries in statusMembersAreFiltered, a wrong type in these places
        // rejects the whole status. Truth values are not converted either: "true" as a text and 1
        // as a number both fail.
        QTest::addColumn<QString>("json");
        QTest::newRow("text member") << R"({"lockReason": 5})";
        QTest::newRow("truth value") << R"({"locked": "true"})";
        QTest::newRow("optional truth value") << R"({"connected": 1})";
        QTest::newRow("number") << R"({"remainingMin": "5"})";
        QTest::newRow("list") << R"({"warnings": "lowBattery"})";
        QTest::newRow("app list") << R"({"installedApps": {}})";
        QTest::newRow("time not a text") << R"({"lastSeen": 1700000000})";
        QTest::newRow("iosDiag") << R"({"iosDiag": 5})";
        QTest::newRow("iosDiag usage") << R"({"iosDiag": {"usage": 3}})";
        QTest::newRow("iosUsage groups") << R"({"iosUsage": {"groups": [1]}})";
        QTest::newRow("top apps value") << R"({"todayTopApps": {"yt": "30"}})";
        QTest::newRow("process entry") << R"({"runningApps": [{"name": 1}]})";
        // The first entry is fine and the second is not, and the exception must come from
        // parseDeviceStatus itself. A list that checked its entries only when they were looked at
        // would not pass.
        QTest::newRow("later installed app") << R"({"installedApps": [{"id": "a"}, {"id": "b", "process": ["b.exe"]}]})";
        QTest::newRow("update request text") << R"({"upd": {"err": false}})";
    }
    void illTypedStatusMembersFail()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, parseDeviceStatus(QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    void statusWriterKeys()
    {
        // An empty status still writes a fixed set of keys, with null for absent values. Every
        // other member has to be left out when empty, since an extra key would make the objects
        // differ.
        const QJsonObject empty = deviceStatusToJson(DeviceStatus{});
        QCOMPARE(empty, obj(R"({"lastSeen": null, "locked": false, "lockReason": null, "remainingMin": null,
                                "agentVersion": null, "lastCommandId": null, "pausedUntil": null, "todayMin": null,
                                "todayTopApps": {}, "runningApps": []})"));
    }

    void statusRoundTrips()
    {
        // The literal must be in the exact form the writer produces: times carry ".000Z",
        // pausedUntil is written as null, and the blocked install "Go" has neither id nor time.
        // QJsonObject ignores the order of members when comparing, so the keys may stand in any
        // order.
        const QJsonObject full = obj(R"({
            "lastSeen": "2026-05-01T08:00:00.000Z", "locked": true, "lockReason": "schedule", "remainingMin": 15,
            "agentVersion": "3.2.0", "appVersion": "3.2.0-lite", "appSource": "play", "lastCommandId": "c9",
            "pausedUntil": null, "todayMin": 45, "todayTopApps": {"yt": 20, "chrome": 25},
            "runningApps": [{"id": "yt", "name": "YouTube", "process": "yt.exe"}],
            "uiClosedAt": "2026-05-01T07:00:00.000Z", "warnings": ["accessibilityOff"],
            "installedApps": [{"id": "a", "name": "A", "process": "a.exe"}], "installedSig": "sig1", "inUse": false,
            "agentGap": {"from": "2026-05-01T01:00:00.000Z", "to": "2026-05-01T02:00:00.000Z"},
            "features": ["quickBlock", "call"], "power": "on", "error": "e", "model": "m",
            "lastAutoOffAt": "2026-05-01T03:00:00.000Z", "hw": {"camera": true}, 
            "iosProtect": {"screenTime": true, "auth": "individual", "removalBlocked": false, "passcodeDone": true},
            "iosGroups": [{"id": "g1", "name": "Games"}],
            "iosUsage": {"day": "2026-05-01", "total": 60, "groups": {"g1": 60}},
            "iosDiag": {"usage": {"allApps": 12}}, "connected": true, "shotsState": "on",
            "upd": {"state": "pending", "req": "r1", "version": "3.3", "err": "x", "at": "2026-05-01T04:00:00.000Z"},
            "installBlocked": [{"name": "Chess", "id": "c", "at": "2026-05-01T05:00:00.000Z"}, {"name": "Go"}],
            "deviceModel": "Pixel", "osVersion": "14", "formFactor": "phone", "perms": {"usage": true}})");
        const DeviceStatus s = parseDeviceStatus(full);
        // JSON to record to JSON catches a member that is lost or renamed on the way. The next
        // line goes round once more and compares records instead of JSON.
        QCOMPARE(deviceStatusToJson(s), full);
        QVERIFY(parseDeviceStatus(deviceStatusToJson(s)) == s);
    }

    void appListsReadAsEntries()
    {
        // The text "b" is dropped, but an object without usable members stays as an entry of three
        // empty texts. The unknown "icon" member is ignored even though it is a number.
        const DeviceStatus s = parseDeviceStatus(obj(R"({"installedApps": [
            {"id": "a", "name": "A", "process": "a.exe", "icon": 4}, "b", {"name": null}, {"process": "c.exe"}]})"));
        const QList<ProcessEntry> expected{{"a", "A", "a.exe"}, {"", "", ""}, {"", "", "c.exe"}};
        QCOMPARE(s.installedApps.size(), 3);
        QVERIFY(s.installedApps.toList() == expected);
        // Walking the list with iterators must give the same entries as toList, and the arrow
        // operator, indexing and last() are checked against the same data.
        QList<ProcessEntry> walked;
        for (const ProcessEntry &e : s.installedApps)
            walked.append(e);
        QVERIFY(walked == expected);
        QCOMPARE(s.installedApps.begin()->process, QStringLiteral("a.exe"));
        QVERIFY(s.installedApps.last() == (ProcessEntry{"", "", "c.exe"}));

        // Lists are equal when their entries are, however the JSON wrote them.
        QVERIFY(s.installedApps == ProcessList(expected));
        QVERIFY(s.installedApps
                == ProcessList::fromJson(QJsonDocument::fromJson(
                       R"([{"id": "a", "name": "A", "process": "a.exe"}, {}, {"process": "c.exe", "name": ""}])")
                                             .array()));
        // Two ways to be unequal: the same length with a different last entry, and a shorter list
        // that matches as far as it goes.
        QVERIFY(!(s.installedApps == ProcessList({{"a", "A", "a.exe"}, {"", "", ""}, {"", "", "d.exe"}})));
        QVERIFY(!(s.installedApps == ProcessList({{"a", "A", "a.exe"}})));

        // Written back entry by entry, every entry with its three members.
        QCOMPARE(s.installedApps.toJson(), QJsonDocument::fromJson(R"([{"id": "a", "name": "A", "process": "a.exe"},
            {"id": "", "name": "", "process": ""}, {"id": "", "name": "", "process": "c.exe"}])").array());
        ProcessList built;
        built.append({"x", "X", "x.exe"});
        QCOMPARE(built.size(), 1);
        QVERIFY(built[0] == (ProcessEntry{"x", "X", "x.exe"}));
        // An array without a single object gives an empty list, equal to a default-constructed
        // one.
        QVERIFY(ProcessList().isEmpty() && ProcessList() == ProcessList::fromJson(QJsonArray{1, "x"}));
    }

    // --- family records --------------------------------------------------
    void membershipReading()
    {
        const FamilyMembership m = parseFamilyMembership(obj(R"({"familyId":"f1","role":"owner","scope":{}})"));
        QCOMPARE(m.familyId, QStringLiteral("f1"));
        // A role that is not recognised, here "owner", reads as full. With neither a name nor an
        // email, the display label is empty.
        QVERIFY(m.role == MemberRole::full);
        QVERIFY(!m.permissions && !m.ownerEmail && !m.ownerName);
        QCOMPARE(accountDisplayLabel(m), QString());

        // The empty owner name is treated like a missing one, so the label falls back to the
        // email. In the permissions the number 5 is turned into "5" and kept, unlike in the text
        // lists of a device status, where it would be dropped.
        const FamilyMembership named = parseFamilyMembership(
            obj(R"({"familyId":"f2","role":"view","ownerName":"","ownerEmail":"bo@example.com","perms":["calls",5]})"));
        QVERIFY(named.role == MemberRole::view);
        QCOMPARE(accountDisplayLabel(named), QStringLiteral("bo@example.com"));
        QCOMPARE(named.permissions, (std::optional<std::set<QString>>({"calls", "5"})));
        QCOMPARE(accountDisplayLabel(QStringLiteral("Bo"), QStringLiteral("bo@example.com")), QStringLiteral("Bo"));
    }

    void stringSets()
    {
        // No list at all gives an empty optional and not an empty set, so callers can tell "not
        // stated" from "none". Repeated entries collapse, and true becomes the text "true".
        QVERIFY(!parseStringSet(member(R"({"v":"calls"})")));
        QVERIFY(!parseStringSet(member(R"({})")));
        QCOMPARE(parseStringSet(member(R"({"v":["a","a",true]})")), (std::optional<std::set<QString>>({"a", "true"})));
    }

    void invitationReading()
    {
        const FamilyInvitation i = parseFamilyInvitation(obj(R"({"id":"i1","role":"view","email":"x@y","partial":"true",
                                                                  "scope":{"children":["c1"]},"expiresAt":"2026"})"));
        QCOMPARE(i.id, QStringLiteral("i1"));
        QVERIFY(i.role == MemberRole::view);
        QCOMPARE(i.email, std::optional<QString>("x@y"));
        // "partial" was given as the text "true", which does not count; only a real JSON true sets
        // it, as checked further down.
        QVERIFY(!i.partial);
        // A scope may name just one of its two lists; the absent one is empty. A scope that is
        // itself a list is read as no scope at all.
        QVERIFY(i.scope == (AccessScope{{"c1"}, {}}));
        QVERIFY(parseFamilyInvitation(obj(R"({"id":"i2","partial":true})")).partial);
        QVERIFY(parseFamilyInvitation(obj(R"({"id":"i2"})")).role == MemberRole::full);
        QVERIFY(!parseFamilyInvitation(obj(R"({"id":"i3","scope":[]})")).scope);
    }

    void accessScopeWrittenInInsertionOrder()
    {
        // Order and duplicates are tested together: "mai, an, mai" must come out as "mai, an".
        // Sorting would put "an" first, and plain copying would keep the second "mai".
        const auto scope = parseAccessScope(member(R"({"v":{"children":["mai","an","mai"],"devices":["d2","d1"]}})"));
        QVERIFY(scope);
        QCOMPARE(accessScopeToJson(*scope), obj(R"({"children":["mai","an"],"devices":["d2","d1"]})"));
        QCOMPARE(accessScopeToJson(AccessScope{}), obj(R"({"children":[],"devices":[]})"));
        QVERIFY(parseAccessScope(accessScopeToJson(*scope)) == scope);
    }

    void illTypedFamilyRecordsFail_data()
    {
        QTest::addColumn<Parse>("parse");
        QTest::addColumn<QString>("json");
        // The lambdas discard the parsed record so that different parsers share one column. They
        // are stored as Parse because Qt Test requires a streamed value to have the exact type of
        // its column, and a bare lambda has a type of its own.
        const Parse membership = [](const QJsonObject &o) { parseFamilyMembership(o); };
        const Parse invitation = [](const QJsonObject &o) { parseFamilyInvitation(o); };
        QTest::newRow("membership without familyId") << membership << R"({"role":"view"})";
        QTest::newRow("membership familyId number") << membership << R"({"familyId":1})";
        QTest::newRow("membership ownerName") << membership << R"({"familyId":"f","ownerName":[]})";
        QTest::newRow("invitation without id") << invitation << R"({"email":"x"})";
        QTest::newRow("invitation fromEmail") << invitation << R"({"id":"i","fromEmail":1})";
        // The scope here is an object, so its members are checked strictly: a text instead of a
        // list, or a number inside a list, rejects the invitation.
        QTest::newRow("scope children not a list") << invitation << R"({"id":"i","scope":{"children":"c1"}})";
        QTest::newRow("scope device not a text") << invitation << R"({"id":"i","scope":{"devices":[1]}})";
    }
    void illTypedFamilyRecordsFail()
    {
        QFETCH(Parse, parse);
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, parse(QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    // --- other records ---------------------------------------------------
    void childRequestReading()
    {
        // The device id comes from "device_id"; the "deviceId" member is there to show that it has
        // no effect. Minutes are cut from 15.9 to 15, a missing kind becomes "time", and a
        // creation time that cannot be read becomes the current time.
        const ChildRequest r = parseChildRequest(
            obj(R"({"id":"r1","device_id":"d1","minutes":15.9,"created_at":"later","deviceId":"ignored"})"));
        QCOMPARE(r.kind, QStringLiteral("time"));
        QCOMPARE(r.deviceId, QStringLiteral("d1"));
        QCOMPARE(r.minutes, 15);
        QCOMPARE(r.message, QString());
        QVERIFY(isAboutNow(r.createdAt));
        const ChildRequest internet = parseChildRequest(obj(
            R"({"kind":"internet","id":"r2","device_id":"d1","minutes":30,"message":"hi","created_at":"2026-01-01T00:00:00Z"})"));
        QCOMPARE(internet.kind, QStringLiteral("internet"));
        QCOMPARE(internet.message, QStringLiteral("hi"));
        QCOMPARE(internet.createdAt, utc(2026, 1, 1, 0, 0));
    }

    void locationFixReading()
    {
        // Only the coordinates are given. The accuracy falls back to 5000 metres, the source to
        // "network" and the time to now; "until" must equal the time of the fix exactly, so it
        // cannot come from a second look at the clock.
        const LocationFix f = parseLocationFix(obj(R"({"lat":10.5,"lon":106.7})"));
        QCOMPARE(f.latitude, 10.5);
        QCOMPARE(f.longitude, 106.7);
        QCOMPARE(f.accuracyMeters, 5000.0);
        QCOMPARE(f.source, QStringLiteral("network"));
        QVERIFY(isAboutNow(f.at));
        QCOMPARE(f.until, f.at);
        QVERIFY(!f.batteryPercent && !f.charging);

        const LocationFix g = parseLocationFix(obj(
            R"({"lat":1,"lon":2,"acc":35,"src":"gps","battery":80.6,"charging":true,"at":"2026-01-01T00:00:00Z","until":"x"})"));
        QCOMPARE(g.accuracyMeters, 35.0);
        QCOMPARE(g.source, QStringLiteral("gps"));
        QCOMPARE(g.batteryPercent, std::optional<int>(80));
        QCOMPARE(g.charging, std::optional<bool>(true));
        QCOMPARE(g.at, utc(2026, 1, 1, 0, 0));
        // QDateTime compares instants, so the check above passes for UTC and local time alike.
        // This one pins that the parser hands out local time.
        QCOMPARE(g.at.timeSpec(), Qt::LocalTime);
        QCOMPARE(g.until, g.at);
    }

    void chatMessageReading()
    {
        // The id is written as 12.0 because JSON has a single number type, and a whole number with
        // a decimal point is still accepted. A sender other than "child" leaves fromChild false.
        const DeviceChatMessage m = parseDeviceChatMessage(obj(R"({"id":12.0,"from":"parent","by":"Mum"})"));
        QCOMPARE(m.id, 12);
        QVERIFY(!m.fromChild);
        QCOMPARE(m.by, std::optional<QString>("Mum"));
        QCOMPARE(m.text, QString());
        QCOMPARE(m.deviceId, QString());
        QVERIFY(isAboutNow(m.at));
        const DeviceChatMessage c = parseDeviceChatMessage(
            obj(R"({"id":1735689600123,"deviceId":"d1","from":"child","text":"hi","at":"2026-01-01T00:00:00Z"})"));
        // This id does not fit in 32 bits, so it would come out changed if it passed through an
        // int anywhere on the way.
        QCOMPARE(c.id, Q_INT64_C(1735689600123));
        QVERIFY(c.fromChild);
        QCOMPARE(c.at, utc(2026, 1, 1, 0, 0));
        QCOMPARE(c.at.timeSpec(), Qt::LocalTime);
    }

    // What a child or another parent sends is kept to what a chat input can
    // hold, cut on a character boundary and marked as cut.
    void chatTextsAreCut_data()
    {
        // Lengths are counted in UTF-16 code units, as QString does. The cut mark is added on top
        // of the limit, so a text that was cut can be one unit longer than maxChatText.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QString full(recordjson::maxChatText, u'a');
        // This character lies outside the basic plane and takes two code units, a surrogate pair,
        // which makes it possible to place one across the limit.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("short") << QStringLiteral("hi <b>") << QStringLiteral("hi <b>");
        QTest::newRow("as long as an input holds") << full << full;
        QTest::newRow("one unit more") << full + u'b' << full + u'…';
        QTest::newRow("a mebibyte") << QString(1 << 20, u'x') << QString(recordjson::maxChatText, u'x') + u'…';
        // The text is one unit too long, and the limit falls between the halves of the pair.
        // Keeping maxChatText units would leave half a character, so the whole pair goes and one
        // unit less is kept before the mark.
        QTest::newRow("pair across the cut") << full.left(recordjson::maxChatText - 1) + emoji
                                              << full.left(recordjson::maxChatText - 1) + u'…';
    }
    void chatTextsAreCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        // The same object goes to both chat parsers, so they must agree on the limit, the boundary
        // and the mark. The id is there because a device chat message without one is refused.
        QJsonObject o{{"id", 1}, {"text", text}, {"from", "child"}};
        QCOMPARE(parseDeviceChatMessage(o).text, kept);
        QCOMPARE(parseChatMessage(o).text, kept);
    }

    void illTypedOtherRecordsFail_data()
    {
        QTest::addColumn<Parse>("parse");
        QTest::addColumn<QString>("json");
        // Rows with a member left out test required values, and rows with a wrong type test the
        // rest. The battery and charging rows show that even an optional member fails when its
        // type is wrong.
        const Parse request = [](const QJsonObject &o) { parseChildRequest(o); };
        const Parse chat = [](const QJsonObject &o) { parseDeviceChatMessage(o); };
        const Parse location = [](const QJsonObject &o) { parseLocationFix(o); };
        QTest::newRow("request without minutes") << request << R"({"id":"r","device_id":"d"})";
        QTest::newRow("request minutes text") << request << R"({"id":"r","device_id":"d","minutes":"5"})";
        QTest::newRow("request without device") << request << R"({"id":"r","minutes":5})";
        QTest::newRow("request kind number") << request << R"({"id":"r","device_id":"d","minutes":5,"kind":1})";
        QTest::newRow("chat without id") << chat << R"({"text":"hi"})";
        QTest::newRow("chat id text") << chat << R"({"id":"1"})";
        QTest::newRow("chat text number") << chat << R"({"id":1,"text":5})";
        QTest::newRow("location without lon") << location << R"({"lat":1})";
        QTest::newRow("location lat text") << location << R"({"lat":"1","lon":2})";
        QTest::newRow("location battery text") << location << R"({"lat":1,"lon":2,"battery":"80"})";
        QTest::newRow("location charging text") << location << R"({"lat":1,"lon":2,"charging":"yes"})";
    }
    void illTypedOtherRecordsFail()
    {
        QFETCH(Parse, parse);
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, parse(QJsonDocument::fromJson(json.toUtf8()).object()));
    }

    // Values no device can mean are read as a missing member would be (or
    // make the record fail where the member is required), never as given.
    void impossibleValuesAreNotTakenAsGiven_data()
    {
        QTest::addColumn<Read>("read");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        // Each reader parses the whole record but returns a single field, so a row states only its
        // own JSON and the text expected. The result "none" comes from an absent optional, while
        // "fails" is supplied by the test slot when the reader throws.
        const Read remaining = [](const QJsonObject &o) { return shown(parseDeviceStatus(o).remainingMin); };
        const Read usedToday = [](const QJsonObject &o) { return shown(parseDeviceStatus(o).todayMin); };
        const Read topApps = [](const QJsonObject &o) { return shown(parseDeviceStatus(o).todayTopApps); };
        const Read dailyLimit = [](const QJsonObject &o) { return shown(parseDevicePolicy(o).dailyLimitMin); };
        const Read bonus = [](const QJsonObject &o) { return QString::number(parseDevicePolicy(o).bonusMin); };
        const Read appLimits = [](const QJsonObject &o) { return shown(parseDevicePolicy(o).appLimits); };
        const Read siteLimits = [](const QJsonObject &o) { return shown(parseDevicePolicy(o).web.siteLimits); };
        const Read weekly = [](const QJsonObject &o) { return shown(parseDevicePolicy(o).weeklyLimitsMin); };
        // value(0) returns a default-constructed schedule when the list is empty, so a schedule
        // that was dropped shows as an empty text instead of an access past the end.
        const Read scheduleDays = [](const QJsonObject &o) {
            return shown(parseDevicePolicy(o).schedules.value(0).days);
        };
        const Read scheduleStart = [](const QJsonObject &o) {
            return parseDevicePolicy(o).schedules.value(0).start.toString();
        };
        const Read position = [](const QJsonObject &o) {
            const LocationFix f = parseLocationFix(o);
            return QStringLiteral("%1 %2").arg(f.latitude).arg(f.longitude);
        };
        const Read accuracy = [](const QJsonObject &o) { return QString::number(parseLocationFix(o).accuracyMeters); };
        const Read battery = [](const QJsonObject &o) { return shown(parseLocationFix(o).batteryPercent); };
        const Read requestMinutes = [](const QJsonObject &o) { return QString::number(parseChildRequest(o).minutes); };
        const Read confirmed = [](const QJsonObject &o) { return recordjson::timeToText(parseLocationFix(o).until); };
        const Read gap = [](const QJsonObject &o) {
            const auto g = parseDeviceStatus(o).agentGap;
            return g ? recordjson::timeToText(g->to) : QStringLiteral("none");
        };
        const Read lastSeen = [](const QJsonObject &o) {
            const auto t = parseDeviceStatus(o).lastSeen;
            return t ? recordjson::timeToText(*t) : QStringLiteral("none");
        };

        QTest::newRow("negative minutes left") << remaining << R"({"remainingMin":-5})" << "none";
        // Zero is a real value, meaning no minutes left, and must not be folded into "none"
        // together with the negative numbers.
        QTest::newRow("no minutes left") << remaining << R"({"remainingMin":0})" << "0";
        QTest::newRow("negative minutes used") << usedToday << R"({"todayMin":-1})" << "none";
        QTest::newRow("negative top app") << topApps << R"({"todayTopApps":{"a":-3,"b":4}})" << "b=4";
        QTest::newRow("negative daily limit") << dailyLimit << R"({"dailyLimitMin":-30})" << "none";
        QTest::newRow("daily limit zero") << dailyLimit << R"({"dailyLimitMin":0})" << "0";
        QTest::newRow("negative bonus") << bonus << R"({"bonusMin":-15})" << "0";
        QTest::newRow("negative app limit") << appLimits << R"({"appLimits":{"chess":30,"game":-60}})" << "chess=30";
        QTest::newRow("negative site limit") << siteLimits << R"({"web":{"siteLimits":{"a.com":-1}}})" << "";
        // Bad entries are removed one at a time: of the keys -1, 0, 1, 7, 8 and 12 only 1 and 7
        // are weekdays, and their limits stay as given.
        QTest::newRow("weekday keys outside 1-7")
            << weekly << R"({"weeklyLimitsMin":{"-1":10,"0":30,"1":60,"7":240,"8":90,"12":5}})" << "1=60 7=240";
        QTest::newRow("negative weekday limit") << weekly << R"({"weeklyLimitsMin":{"2":-20,"3":45}})" << "3=45";
        QTest::newRow("schedule days outside 1-7")
            << scheduleDays << R"({"schedules":[{"days":[-2,0,1,7,8]}]})" << "1 7";
        // Start times are read strictly. A lenient number conversion might take "+8" or a part
        // with a blank in it, so these rows, and "007:05" below, demand that the record fails.
        QTest::newRow("schedule start with a sign")
            << scheduleStart << R"({"schedules":[{"start":"+8:00"}]})" << "fails";
        QTest::newRow("schedule start with a blank")
            << scheduleStart << R"({"schedules":[{"start":"08: 30"}]})" << "fails";
        // Coordinates are required, so an impossible one rejects the fix instead of falling back
        // to a default. The limits themselves belong to the range, as the row with -90 and 180
        // shows.
        QTest::newRow("latitude above 90") << position << R"({"lat":90.5,"lon":10})" << "fails";
        QTest::newRow("latitude below -90") << position << R"({"lat":-91,"lon":10})" << "fails";
        QTest::newRow("longitude beyond 180") << position << R"({"lat":10,"lon":180.01})" << "fails";
        QTest::newRow("longitude below -180") << position << R"({"lat":10,"lon":-200})" << "fails";
        QTest::newRow("poles and date line") << position << R"({"lat":-90,"lon":180})" << "-90 180";
        // A negative accuracy is replaced by the same 5000 metres as a missing one, while 0 is
        // kept as given.
        QTest::newRow("negative accuracy") << accuracy << R"({"lat":1,"lon":2,"acc":-4})" << "5000";
        QTest::newRow("exact position") << accuracy << R"({"lat":1,"lon":2,"acc":0})" << "0";
        QTest::newRow("battery above 100") << battery << R"({"lat":1,"lon":2,"battery":101})" << "none";
        QTest::newRow("negative battery") << battery << R"({"lat":1,"lon":2,"battery":-1})" << "none";
        QTest::newRow("full battery") << battery << R"({"lat":1,"lon":2,"battery":100})" << "100";
        // JSON numbers are doubles, and converting one that does not fit into an int is undefined
        // behaviour in C++. The range therefore has to be checked before the conversion;
        // 2147483647 is the largest value that still passes.
        QTest::newRow("minutes left beyond an int") << remaining << R"({"remainingMin":1e12})" << "none";
        QTest::newRow("minutes used 1e308") << usedToday << R"({"todayMin":1e308})" << "none";
        QTest::newRow("most minutes an int holds") << usedToday << R"({"todayMin":2147483647})" << "2147483647";
        QTest::newRow("top app beyond an int") << topApps << R"({"todayTopApps":{"a":1e12,"b":4}})" << "b=4";
        QTest::newRow("daily limit 1e308") << dailyLimit << R"({"dailyLimitMin":1e308})" << "none";
        QTest::newRow("bonus beyond an int") << bonus << R"({"bonusMin":1e12})" << "0";
        QTest::newRow("app limit beyond an int") << appLimits << R"({"appLimits":{"chess":30,"game":1e12}})" << "chess=30";
        QTest::newRow("site limit 1e308") << siteLimits << R"({"web":{"siteLimits":{"a.com":1e308}}})" << "";
        QTest::newRow("weekday limit beyond an int") << weekly << R"({"weeklyLimitsMin":{"2":1e12,"3":45}})" << "3=45";
        // Minutes are required in a request, so a value out of range makes it fail, whereas the
        // optional limits above simply become absent.
        QTest::newRow("request minutes beyond an int") << requestMinutes << R"({"id":"r","device_id":"d","minutes":1e12})" << "fails";
        QTest::newRow("negative request minutes") << requestMinutes << R"({"id":"r","device_id":"d","minutes":-5})" << "fails";
        QTest::newRow("request minutes") << requestMinutes << R"({"id":"r","device_id":"d","minutes":30})" << "30";
        QTest::newRow("schedule start 007:05")
            << scheduleStart << R"({"schedules":[{"start":"007:05"}]})" << "fails";
        // "until" may not lie before the fix itself. Given 09:00 for a fix taken at 10:00, the
        // result is 10:00; a later value such as 11:00 is kept.
        QTest::newRow("confirmed before taken") << confirmed
            << R"({"lat":1,"lon":2,"at":"2026-03-04T10:00:00Z","until":"2026-03-04T09:00:00Z"})" << "2026-03-04T10:00:00.000Z";
        QTest::newRow("confirmed after taken") << confirmed
            << R"({"lat":1,"lon":2,"at":"2026-03-04T10:00:00Z","until":"2026-03-04T11:00:00Z"})" << "2026-03-04T11:00:00.000Z";
        // A gap with its ends the wrong way round is dropped as a whole and not swapped. Equal
        // ends are allowed, as the next row shows.
        QTest::newRow("gap ending before it starts") << gap
            << R"({"agentGap":{"from":"2026-03-04T10:00:00Z","to":"2026-03-04T09:00:00Z"}})" << "none";
        QTest::newRow("gap of no length") << gap
            << R"({"agentGap":{"from":"2026-03-04T10:00:00Z","to":"2026-03-04T10:00:00Z"}})" << "2026-03-04T10:00:00.000Z";
        // A time with an impossible zone offset counts as unreadable, so lastSeen stays empty. The
        // largest accepted offset tested is +14:00, where 14:06:07 becomes 00:06:07 UTC on the
        // same day.
        QTest::newRow("offset +99:99") << lastSeen << R"({"lastSeen":"2026-03-04T05:06:07+99:99"})" << "none";
        QTest::newRow("offset minutes 60") << lastSeen << R"({"lastSeen":"2026-03-04T05:06:07+05:60"})" << "none";
        QTest::newRow("offset +14:00")
            << lastSeen << R"({"lastSeen":"2026-03-04T14:06:07+14:00"})" << "2026-03-04T00:06:07.000Z";
    }
    void impossibleValuesAreNotTakenAsGiven()
    {
        QFETCH(Read, read);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QString got;
        try {
            // The strict obj() matters here: many rows expect "none" or an empty text, which an
            // empty object would give as well, so a typo in the JSON could otherwise pass
            // unnoticed.
            got = read(obj(json.toUtf8().constData()));
        } catch (const RecordFormatError &) {
            // Only RecordFormatError is turned into the text "fails". An exception it does not
            // cover leaves the slot and fails the row, even where a failure was expected.
            got = QStringLiteral("fails");
        }
        QCOMPARE(got, expected);
    }

    void tvFlags()
    {
        const QJsonValue notObject = member(R"({"v":true})");
        QVERIFY(!parseTvAvailable(notObject));
        // The pair holds linked first and lost second. A value that is not an object gives false
        // for both, and in the object below "lost" stays false because "yes" is a text and not a
        // truth value.
        QCOMPARE(parseTvLinkState(notObject), std::make_pair(false, false));
        const QJsonValue flags = member(R"({"v":{"available":true,"linked":true,"lost":"yes"}})");
        QVERIFY(parseTvAvailable(flags));
        QCOMPARE(parseTvLinkState(flags), std::make_pair(true, false));
    }

    void stringIntMaps()
    {
        // The fraction is cut before the sign counts: -0.5 becomes 0 and stays, while -2 in the
        // next line is dropped. A list in place of the map reads as empty, but a text as a value
        // throws.
        QCOMPARE(parseStringIntMap(member(R"({"v":{"a":5.9,"b":-0.5}})")), (QMap<QString, int>{{"a", 5}, {"b", 0}}));
        QCOMPARE(parseStringIntMap(member(R"({"v":{"a":5,"b":-2}})")), (QMap<QString, int>{{"a", 5}}));
        QVERIFY(parseStringIntMap(member(R"({"v":[1,2]})")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, parseStringIntMap(member(R"({"v":{"a":"5"}})")));
    }
};

// Generates a main function with a QCoreApplication, so the tests need no display. The moc include
// after it is required because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
