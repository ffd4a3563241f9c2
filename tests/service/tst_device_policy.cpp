/*
 * Feeds JSON texts to the device policy reader and compares the resulting struct, or the JSON
 * written back from it, with what is expected. The cases pin down two kinds of tolerance: some
 * sections replace bad input with defaults, while others reject the whole policy with an
 * exception. Round trips tie reader and writer together, so a member handled by just one of them
 * shows up as a difference. The last case covers the copy helper, which must tell "set to none"
 * apart from "leave as it is".
 */
#include "app/service/device_policy.h"
#include "app/service/record_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Stops the whole run on a broken literal. Without that, object() would return an empty object,
// which reads as a default policy, and a typing error in a test could pass for a correct result.
QJsonObject obj(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (!doc.isObject())
        qFatal("bad test JSON: %s: %s", qPrintable(json), qPrintable(error.errorString()));
    return doc.object();
}

// Takes the text of a JSON object only, because obj() refuses anything else. Cases with another
// top-level value call parseDevicePolicy() directly.
DevicePolicy policy(const QString &json)
{
    return parseDevicePolicy(obj(json));
}

// Builds the instant in UTC so that expected values do not shift with the time zone of the machine
// running the tests.
QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// A policy with every member set, as the writer puts it.
const char *fullPolicy = R"({
    "dailyLimitMin": 120, "bonusMin": 15, "bonusDate": "2026-05-01", "lockedNow": true,
    "lockedUntil": "2026-05-01T10:00:00.000Z", "unlockUntil": "2026-05-01T11:00:00.000Z",
    "apps": {"enabled": true, "blockedApps": ["a", "b"],
             "customApps": [{"id": "c1", "name": "Chess", "isGame": false, "isUnfilteredBrowser": true,
                             "windowsProcesses": ["chess.exe"], "androidPackages": ["org.chess"],
                             "macApps": [], "domains": ["chess.com"]}]},
    "web": {"enabled": true, "level": "strict", "customCategories": ["adult", "gambling"],
            "blockList": ["z.com", "a.com"], "allowList": ["school.edu"], "forceSafeSearch": false,
            "blockOtherBrowsers": false, "siteLimits": {"yt.com": 30},
            "siteWindows": {"yt.com": [{"days": [6, 7], "start": "08:00", "end": "10:00"}]},
            "allowOnly": true, "youtubeStrict": true, "blockShorts": true, "blockFbVideo": true,
            "blockZaloMedia": true, "youtubeChannels": ["ch1"], "youtubeChannelsAllowOnly": true},
    "appLimits": {"game.exe": 60},
    "appWindows": {"game.exe": [{"days": [1, 2], "start": "17:00", "end": "18:30"}]},
    "schedules": [{"id": "s1", "label": "Night", "days": [0, 1, 9], "start": "21:00", "end": "06:30",
                   "action": "noInternet", "enabled": false}],
    "screenshots": {"enabled": true, "intervalSec": 600, "retentionDays": 3},
    "weeklyLimitsMin": {"1": 120, "7": 240},
    "pcPassword": {"salt": "c2FsdA==", "hash": "aGFzaA==", "iterations": 100000},
    "language": "vi", "location": {"enabled": false}, "notify": {"powerOn": true, "powerOff": true},
    "ios": {"any": ["thing", 1]}, "pauseEnd": "2026-05-01T12:00:00.000Z",
    "quickBlock": {"noInternet": true, "noGames": false, "until": "2026-05-01T13:00:00.000Z"},
    "internetOkUntil": "2026-05-01T14:00:00.000Z", "gamesOkUntil": "2026-05-01T15:00:00.000Z",
    "install": {"block": true, "since": "2026-05-01T01:00:00.000Z", "allowFrom": "2026-05-01T02:00:00.000Z",
                "allowUntil": "2026-05-01T03:00:00.000Z", "allowApps": ["x", "y"]}
})";

} // namespace

class TestDevicePolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingPolicyGetsDefaults()
    {
        // An undefined value, a value that is not an object and an empty object must all end in
        // the same default policy, so a device without a stored policy needs no special handling.
        const DevicePolicy p = parseDevicePolicy(QJsonValue(QJsonValue::Undefined));
        QVERIFY(p == DevicePolicy{});
        QVERIFY(parseDevicePolicy(QJsonValue(QStringLiteral("x"))) == DevicePolicy{});
        QVERIFY(policy("{}") == DevicePolicy{});
        QVERIFY(!p.dailyLimitMin);
        QCOMPARE(p.bonusMin, 0);
        QVERIFY(p.locationEnabled);
        // The values stand for enabled, interval in seconds and retention in days, as the default
        // writer case below shows.
        QVERIFY(p.screenshots == (ScreenshotSettings{false, 300, 7}));
        QVERIFY(!p.web.enabled && p.web.level == WebFilterLevel::moderate);
        QVERIFY(p.web.forceSafeSearch && p.web.blockOtherBrowsers);
        QVERIFY(p.apps.customApps.isEmpty());
        QVERIFY(!p.install.block);
        QVERIFY(!p.quickBlock && !p.pcPassword && !p.ios);
    }

    void defaultPolicyWriter()
    {
        // The comparison is exact, so it also proves what is left out. The daily limit, the bonus
        // date and the password are written as null when unset, while lockedUntil, quickBlock,
        // appWindows and the web flags that default to false do not appear at all.
        QCOMPARE(devicePolicyToJson(DevicePolicy{}), obj(R"({
            "dailyLimitMin": null, "bonusMin": 0, "bonusDate": null, "lockedNow": false,
            "apps": {"enabled": false, "blockedApps": [], "customApps": []},
            "web": {"enabled": false, "level": "moderate", "customCategories": [], "blockList": [], "allowList": [],
                    "forceSafeSearch": true, "blockOtherBrowsers": true},
            "appLimits": {}, "schedules": [], "screenshots": {"enabled": false, "intervalSec": 300, "retentionDays": 7},
            "weeklyLimitsMin": {}, "pcPassword": null, "location": {"enabled": true},
            "notify": {"powerOn": false, "powerOff": false}, "install": {"block": false}})"));
    }

    void fullPolicyRoundTrips()
    {
        const QJsonObject json = obj(fullPolicy);
        const DevicePolicy p = parseDevicePolicy(json);
        // Schedule days, like slot days, keep only weekdays.
        QCOMPARE(p.schedules.value(0).days, (std::set<int>{1}));
        // Qt's JSON containers are values and toArray() and toObject() return copies. The
        // corrected schedule therefore has to go back into its array, and the array back into the
        // object, or the expectation would keep the days 0, 1 and 9.
        QJsonObject expected = json;
        QJsonArray schedules = expected.value(QLatin1StringView("schedules")).toArray();
        QJsonObject night = schedules.at(0).toObject();
        night.insert(QLatin1StringView("days"), QJsonArray{1});
        schedules.replace(0, night);
        expected.insert(QLatin1StringView("schedules"), schedules);
        // Lists must keep their order here: blockList goes in as z.com, a.com and has to come out
        // the same way. The ios object has to pass through with its content unchanged.
        QCOMPARE(devicePolicyToJson(p), expected);
        QVERIFY(parseDevicePolicy(devicePolicyToJson(p)) == p);
    }

    void setsAreWrittenSorted()
    {
        // Input is out of order on purpose, with "z" given twice. The allowApps list also drops
        // the empty text and the number 5, unlike blockList, which turns numbers into text.
        const DevicePolicy p = policy(R"({"apps": {"blockedApps": ["z", "a", "z"]},
                                          "web": {"customCategories": ["b", "a"]},
                                          "install": {"allowApps": ["q", "", 5, "b"]},
                                          "schedules": [{"days": [5, 1, 3]}]})");
        const QJsonObject json = devicePolicyToJson(p);
        QCOMPARE(json["apps"]["blockedApps"].toArray(), QJsonArray({"a", "z"}));
        QCOMPARE(json["web"]["customCategories"].toArray(), QJsonArray({"a", "b"}));
        QCOMPARE(json["install"]["allowApps"].toArray(), QJsonArray({"b", "q"}));
        QCOMPARE(json["schedules"][0]["days"].toArray(), QJsonArray({1, 3, 5}));
    }

    void retentionDaysAreClamped_data()
    {
        // The accepted range is 1 to 7 days: 30 comes down to 7, 0 and -3 go up to 1, and 4 stays
        // as it is.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("above the range") << 30 << 7;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -3 << 1;
        QTest::newRow("inside") << 4 << 4;
    }
    void retentionDaysAreClamped()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        QCOMPARE(policy(QStringLiteral(R"({"screenshots": {"retentionDays": %1}})").arg(stored)).screenshots.retentionDays,
                 read);
    }

    void quickBlockNeedsAFlag()
    {
        // An end time alone does not make a quick block. With both flags false the reader yields
        // none, and the writer then leaves the member out instead of storing an inactive block.
        const DevicePolicy off = policy(R"({"quickBlock": {"noInternet": false, "noGames": false,
                                                            "until": "2026-01-01T00:00:00Z"}})");
        QVERIFY(!off.quickBlock);
        QVERIFY(!devicePolicyToJson(off).contains(QLatin1StringView("quickBlock")));
        // One true flag is enough. The missing flag reads as false and is written out, whereas the
        // missing end time stays absent from the JSON.
        const DevicePolicy games = policy(R"({"quickBlock": {"noGames": true}})");
        QVERIFY(games.quickBlock == (QuickBlock{false, true, std::nullopt}));
        QCOMPARE(devicePolicyToJson(games)["quickBlock"].toObject(), obj(R"({"noInternet": false, "noGames": true})"));
    }

    void weeklyLimitsKeepWeekdays()
    {
        // Keys are weekday numbers held as text. "x" is not a number and "0" lies outside the
        // week, so both entries vanish and only Monday's 120 minutes survive the round trip.
        const DevicePolicy p = policy(R"({"weeklyLimitsMin": {"1": 120, "x": 60, "0": 30}})");
        QCOMPARE(p.weeklyLimitsMin, (QMap<int, int>{{1, 120}}));
        QCOMPARE(devicePolicyToJson(p)["weeklyLimitsMin"].toObject(), obj(R"({"1": 120})"));
    }

    void timeWindowsSkipBadSlots()
    {
        // A bad slot costs only itself, and an app left without slots disappears from the map. In
        // game.exe the first slot falls to the hour 25 and the third is no object, so one remains.
        // Both slots of chat.exe are bad, one having a time with seconds and one a number, and
        // video.exe holds no list.
        const DevicePolicy p = policy(R"({"appWindows": {
            "game.exe": [{"days": [1, 9], "start": "25:00", "end": "10:00"},
                         {"days": [6, 7, 0], "start": "08:00", "end": "10:00"}, "not a slot"],
            "chat.exe": [{"start": "08:00:00"}, {"start": 800}],
            "video.exe": "all day"}})");
        QCOMPARE(p.appWindows.keys(), QStringList{"game.exe"});
        QCOMPARE(p.appWindows["game.exe"].size(), 1);
        // Day 0 is dropped from the set while 6 and 7 stay. Times are minutes since midnight: 8 *
        // 60 = 480 and 10 * 60 = 600.
        QVERIFY(p.appWindows["game.exe"][0] == (ScheduleSlot{{6, 7}, TimeOfDay{480}, TimeOfDay{600}}));
        QVERIFY(!devicePolicyToJson(policy("{}")).contains(QLatin1StringView("appWindows")));
        QVERIFY(policy(R"({"appWindows": [1]})").appWindows.isEmpty());
        // Site windows follow the same rule: the site's only slot has an impossible end, so no
        // entry is left for it.
        QVERIFY(policy(R"({"web": {"siteWindows": {"a.com": [{"end": "99:00"}]}}})").web.siteWindows.isEmpty());
    }

    void scheduleTimes()
    {
        // Single digits are accepted and printed padded. A missing end reads as midnight, an
        // unknown action falls back to lock, and a schedule is enabled unless it says otherwise.
        const DevicePolicy p = policy(R"({"schedules": [{"start": "8:5", "action": "bogus"}]})");
        QCOMPARE(p.schedules.size(), 1);
        QCOMPARE(p.schedules[0].start.toString(), QStringLiteral("08:05"));
        QCOMPARE(p.schedules[0].end.minutes, 0);
        QVERIFY(p.schedules[0].action == ScheduleAction::lock);
        QVERIFY(p.schedules[0].enabled);
        // A schedule time that cannot be read fails the whole policy, unlike the slots of a time
        // window, which are skipped. The message has to quote the offending text.
        try {
            policy(R"({"schedules": [{"start": "08:00:00"}]})");
            QFAIL("a bad schedule time must fail the policy");
        } catch (const RecordFormatError &e) {
            QCOMPARE(e.message(), QStringLiteral("Giờ không hợp lệ: 08:00:00"));
        }
    }

    void webFlagsWrittenOnlyWhenTrue()
    {
        DevicePolicy p;
        // The flag is absent while false and written as true once set, so a reader that finds
        // nothing must take it as false.
        QVERIFY(!devicePolicyToJson(p)["web"].toObject().contains(QLatin1StringView("blockShorts")));
        p.web.blockShorts = true;
        const QJsonObject json = devicePolicyToJson(p);
        QCOMPARE(json["web"]["blockShorts"], QJsonValue(true));
    }

    void nestedObjectDefaults()
    {
        // A location section of the wrong type counts as missing and leaves location on. Inside a
        // proper object, a flag that is not a truth value throws instead, as the "location flag"
        // row further down shows.
        QVERIFY(policy(R"({"location": "off"})").locationEnabled);
        QVERIFY(!policy(R"({"location": {"enabled": false}})").locationEnabled);
        QVERIFY(policy(R"({"location": {}})").locationEnabled);
        QVERIFY(!policy(R"({"notify": true})").notifyPowerOn);
        QVERIFY(!policy(R"({"pcPassword": "secret"})").pcPassword);
        // Salt and hash are enough for a password record; the iteration count then defaults to
        // 60000. A record without its salt is rejected by illTypedMembersFail.
        QCOMPARE(policy(R"({"pcPassword": {"salt": "s", "hash": "h"}})").pcPassword->iterations, 60000);
        // A text in place of the domain list reads as an empty list and does not fail the policy.
        // An app that does not say what it is counts as a game.
        const CustomApp app = policy(R"({"apps": {"customApps": [{"domains": "x.com"}]}})").apps.customApps.value(0);
        QVERIFY(app.isGame && !app.isUnfilteredBrowser && app.domains.isEmpty());
        QCOMPARE(policy(R"({"web": {"blockList": ["a", 1, true]}})").web.blockList, QStringList({"a", "1", "true"}));
        // Text that is no valid time reads as none, while a number in the same kind of member
        // throws, as the "time not a text" row expects.
        QCOMPARE(policy(R"({"lockedUntil": "soon"})").lockedUntil, std::nullopt);
    }

    // Each row holds one member of the wrong type, so a row that stops throwing points straight at
    // the member whose check was lost. These members must not fall back silently: a limit or lock
    // that turned into its default would lift a restriction without notice.
    void illTypedMembersFail_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("number") << R"({"bonusMin": "5"})";
        QTest::newRow("limit") << R"({"dailyLimitMin": true})";
        QTest::newRow("text") << R"({"bonusDate": 20260501})";
        QTest::newRow("truth value") << R"({"lockedNow": 1})";
        QTest::newRow("time not a text") << R"({"pauseEnd": 5})";
        QTest::newRow("apps not an object") << R"({"apps": 5})";
        QTest::newRow("schedules not a list") << R"({"schedules": {}})";
        QTest::newRow("schedule item not an object") << R"({"schedules": [5]})";
        QTest::newRow("schedule id") << R"({"schedules": [{"id": 1}]})";
        // A number as schedule time raises RecordTypeError, while badly formed text such as
        // 08:00:00 raises RecordFormatError, so callers can tell the two apart.
        QTest::newRow("schedule time not a text") << R"({"schedules": [{"start": 480}]})";
        QTest::newRow("custom app item") << R"({"apps": {"customApps": ["x"]}})";
        QTest::newRow("custom app flag") << R"({"apps": {"customApps": [{"isGame": "no"}]}})";
        QTest::newRow("app limit value") << R"({"appLimits": {"a": "60"}})";
        QTest::newRow("password without salt") << R"({"pcPassword": {"hash": "h"}})";
        QTest::newRow("ios not an object") << R"({"ios": "x"})";
        QTest::newRow("location flag") << R"({"location": {"enabled": "no"}})";
        QTest::newRow("install block") << R"({"install": {"block": 1}})";
    }
    void illTypedMembersFail()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, policy(json));
    }

    // The web filter reads member by member: an ill-typed one takes its
    // default and the others keep their values.
    void illTypedWebMembersTakeDefaults()
    {
        // Good and bad members are mixed to show that one does not drag down the other. In
        // siteLimits only the entry with "ten" is lost and c.com keeps its 15 minutes.
        const DevicePolicy p = policy(R"({"web": {"enabled": true, "blockShorts": "yes", "forceSafeSearch": 0,
            "level": 3, "blockList": "a.com", "allowList": ["b.com"], "siteLimits": {"a.com": "ten", "c.com": 15}}})");
        QCOMPARE(p.web.enabled, true);
        QCOMPARE(p.web.blockShorts, false);
        QCOMPARE(p.web.forceSafeSearch, true);
        QVERIFY(p.web.level == WebFilterLevel::moderate);
        QVERIFY(p.web.blockList.isEmpty());
        QCOMPARE(p.web.allowList, QStringList{"b.com"});
        QCOMPARE(p.web.siteLimits, (QMap<QString, int>{{"c.com", 15}}));
        QCOMPARE(policy(R"({"web": "strict"})").web, WebFilterSettings{});
    }

    // A quick block of another type, or with flags that are not truth
    // values, blocks nothing; the rest of the policy still reads.
    void strayQuickBlockReadsAsNone_data()
    {
        QTest::addColumn<QString>("json");
        // lockedNow is set in each row so that the test can see that reading went on past the
        // stray quick block.
        QTest::newRow("truth value") << R"({"quickBlock": true, "lockedNow": true})";
        QTest::newRow("text flags") << R"({"quickBlock": {"noInternet": "yes", "noGames": 1}, "lockedNow": true})";
    }
    void strayQuickBlockReadsAsNone()
    {
        QFETCH(QString, json);
        const DevicePolicy p = policy(json);
        QVERIFY(!p.quickBlock);
        QVERIFY(p.lockedNow);
    }

    void copyWithTellsNoneFromNoChange()
    {
        const DevicePolicy p = parseDevicePolicy(obj(fullPolicy));
        // An argument set with nothing filled in must give back an equal policy, although the
        // source has its optional members set.
        QVERIFY(copyDevicePolicyWith(p, {}) == p);

        // Members that can be none are passed as functions. No function means no change, and a
        // function that returns an empty optional clears the member. A plain optional could not
        // express both. lockedNow cannot be none, so a plain value is enough for it.
        const DevicePolicy cleared = copyDevicePolicyWith(p, {
            .dailyLimitMin = [] { return std::optional<int>(); },
            .lockedNow = false,
            .quickBlock = [] { return std::optional<QuickBlock>(); },
        });
        QVERIFY(!cleared.dailyLimitMin && !cleared.lockedNow && !cleared.quickBlock);
        // The expectation starts from the full policy and repeats the three changes, so any other
        // member touched by the copy makes the comparison fail.
        DevicePolicy expected = p;
        expected.dailyLimitMin.reset();
        expected.lockedNow = false;
        expected.quickBlock.reset();
        QVERIFY(cleared == expected);

        // The opposite direction: values are put into a default policy, and the untouched web
        // section has to keep its defaults.
        const DevicePolicy set = copyDevicePolicyWith(DevicePolicy{}, {
            .lockedUntil = [] { return std::optional<QDateTime>(utc(2026, 1, 1, 8, 0)); },
            .screenshots = ScreenshotSettings{true, 60, 2},
        });
        QCOMPARE(set.lockedUntil, std::optional<QDateTime>(utc(2026, 1, 1, 8, 0)));
        QVERIFY(set.screenshots == (ScreenshotSettings{true, 60, 2}));
        QVERIFY(set.web == WebFilterSettings{});
    }
};

QTEST_GUILESS_MAIN(TestDevicePolicy)
#include "tst_device_policy.moc"
