// Limit maths, the weekly limit draft, the child-device password hash and
// the presence readings, without a service.
#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/kit/formatting.h"
#include "app/devices/install_block_card.h"
#include "app/kit/usage_bar_row.h"
#include "app/kit/day_strip.h"
#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/devices/weekly_limits.h"
#include "app/service/child_device.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A device of the platform last seen this many minutes before now (never
// for a negative count).
ChildDevice deviceSeen(DevicePlatform platform, int minutesAgo, const QDateTime &now)
{
    ChildDevice device;
    device.platform = platform;
    // The age is counted from the caller's now. A test must hand the same now to the function it
    // checks, or the ages at the limits shift.
    if (minutesAgo >= 0)
        device.status.lastSeen = now.addSecs(-60 * minutesAgo);
    return device;
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. The tests
// share no fields, so each builds its own input and can run alone.
class TestLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limitSteps_data();
    void limitSteps();
    void daySetApply();
    void draftToPolicy();
    void passwordHash_data();
    void passwordHash();
    void freshSaltsDiffer();
    void presence_data();
    void presence();
    void warningTexts();
    void installChanges();
    void updatedLine_data();
    void updatedLine();
    void childUpdateLines_data();
    void childUpdateLines();
    void childUpdateFailures_data();
    void childUpdateFailures();
    void usageBarFills_data();
    void usageBarFills();
    void dayStripRules_data();
    void dayStripRules();
    void dayStripAcrossClockChange();
    void dayStripCellSelects();
    void tileColumns_data();
    void tileColumns();
    void tileGridFollowsItsTiles();
    void sharedNoticeWithoutName();
    void attemptTimes_data();
    void attemptTimes();
};

void TestLogic::limitSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");
    // One step is 15 minutes and the result stays within 0 to 1440, a whole day. From 1430 a step
    // up would give 1445, which is cut to 1440.
    QTest::newRow("plus one step") << 60 << 1 << 75;
    QTest::newRow("minus one step") << 60 << -1 << 45;
    QTest::newRow("at 1430 plus reaches the whole day") << 1430 << 1 << 1440;
    QTest::newRow("at 10 minus stops at zero") << 10 << -1 << 0;
    QTest::newRow("no step below zero") << 0 << -1 << 0;
    QTest::newRow("no step above the whole day") << 1440 << 1 << 1440;
    // The order of clamping shows here: 2000 first becomes 1440, then one step down gives 1425.
    // Clamping after the step would give 1985, cut to 1440.
    QTest::newRow("out of range value is clamped first") << 2000 << -1 << 1425;
    // In the same way -40 becomes 0 and then 15; stepping first would give -25 and end at 0.
    QTest::newRow("negative value is clamped first") << -40 << 1 << 15;
}

void TestLogic::limitSteps()
{
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, expected);
    QCOMPARE(stepLimitMinutes(start, steps), expected);
}

void TestLogic::daySetApply()
{
    DevicePolicy policy;
    policy.dailyLimitMin = 90;
    // Keys are weekdays with Monday as 1, so 6 is Saturday. A day without an entry uses the daily
    // limit of 90.
    policy.weeklyLimitsMin = {{6, 180}};
    WeeklyLimitDraft draft = WeeklyLimitDraft::fromPolicy(policy);
    QCOMPARE(draft.initialMinutesFor({6, 7}), 180); // the weekend starts at Saturday's override
    QCOMPARE(draft.initialMinutesFor({1}), 90);
    // The overrides go from {6: 180} to {1: 120, 2: 120, 6: 180}. Setting day 6 to the default
    // drops its entry, and nullopt drops day 2, which leaves {1: 120}.
    draft.applyDaySet({1, 2}, 120);
    draft.applyDaySet({6}, 90); // the default itself removes the override
    draft.applyDaySet({2}, std::nullopt);
    QCOMPARE(draft.overrides, (QMap<int, int>{{1, 120}}));

    // A policy without a daily limit gives a draft that is switched off, yet it still holds 120
    // minutes as the value to start from.
    const WeeklyLimitDraft empty = WeeklyLimitDraft::fromPolicy(DevicePolicy{});
    QVERIFY(!empty.limitOn);
    QCOMPARE(empty.defaultMinutes, 120);
}

void TestLogic::draftToPolicy()
{
    WeeklyLimitDraft draft;
    draft.limitOn = false;
    draft.defaultMinutes = 45;
    draft.overrides = {{3, 30}};
    // With the limit off, both the daily limit and the overrides are left out of the policy,
    // although the draft still holds them.
    const DevicePolicy off = draft.toPolicy(DevicePolicy{});
    QVERIFY(!off.dailyLimitMin);
    QVERIFY(off.weeklyLimitsMin.isEmpty());
    draft.limitOn = true;
    // toPolicy() leaves the draft as it was, so switching the limit on again brings back the same
    // 45 minutes and the override for day 3.
    const DevicePolicy on = draft.toPolicy(DevicePolicy{});
    QCOMPARE(on.dailyLimitMin, std::optional<int>(45));
    QCOMPARE(on.weeklyLimitsMin, (QMap<int, int>{{3, 30}}));
}

void TestLogic::passwordHash_data()
{
    // Computed with Python's hashlib.pbkdf2_hmac("sha256", password, salt, 60000, 32).
    QTest::addColumn<QString>("password");
    // Salt and hash are Base64 text, the form in which PcPassword holds them.
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("hash");
    QTest::newRow("ascii") << QStringLiteral("secret1") << QStringLiteral("AAECAwQFBgcICQoLDA0ODw==")
                           << QStringLiteral("4QCmEYYyzj4Z5UQVbsLPsEey/NY/tsTWhLR4TkgIrsg=");
    // The expected hash depends on the password being turned into UTF-8 bytes; another encoding of
    // the accented letters would give a different hash.
    QTest::newRow("utf-8 with blanks") << QStringLiteral("Mật khẩu 123") << QStringLiteral("/////////////////////w==")
                                       << QStringLiteral("os6jXGiIyVpUTyNSBNoBRKUM8tqUPzq2xslh691jX9g=");
    // 80 characters exceed the 64-byte block of SHA-256. HMAC hashes such a key down before using
    // it, a path the shorter passwords don't take.
    QTest::newRow("key longer than a block") << QString(80, QLatin1Char('x')) << QStringLiteral("c2FsdHNhbHRzYWx0c2FsdA==")
                                             << QStringLiteral("QP5H2gecNUMnRoRbF8XHUudevM2R1Idx2P6cBKOFpcs=");
}

void TestLogic::passwordHash()
{
    QFETCH(QString, password);
    QFETCH(QString, salt);
    QFETCH(QString, hash);
    // The salt is passed in so that the hash can be repeated and compared with a known result. It
    // is decoded here and must come back in the record as the same Base64 text.
    const PcPassword record = hashChildDevicePasswordWithSalt(password, QByteArray::fromBase64(salt.toLatin1()));
    QCOMPARE(record.salt, salt);
    QCOMPARE(record.hash, hash);
    // The count is kept in the record and must equal the one used for the expected hashes;
    // changing it means computing the rows again.
    QCOMPARE(record.iterations, 60000);
    QVERIFY(childDevicePasswordMatches(record, password));
    QVERIFY(!childDevicePasswordMatches(record, password + QLatin1Char('!')));
}

void TestLogic::freshSaltsDiffer()
{
    // The same password is hashed twice without a given salt, so a difference in the results can
    // come just from the salt made inside each call.
    const PcPassword a = hashChildDevicePassword(QStringLiteral("secret1"));
    const PcPassword b = hashChildDevicePassword(QStringLiteral("secret1"));
    // The size is checked after decoding: 16 bytes of salt take 24 characters as Base64.
    QCOMPARE(QByteArray::fromBase64(a.salt.toLatin1()).size(), 16);
    QVERIFY(a.salt != b.salt);
    QVERIFY(a.hash != b.hash);
    // The JSON form may carry the salt and the hash, but not the password itself.
    const QByteArray json = QJsonDocument(pcPasswordToJson(a)).toJson();
    QVERIFY(!json.contains("secret1"));
}

void TestLogic::presence_data()
{
    QTest::addColumn<DevicePlatform>("platform");
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<int>("connected"); // -1 absent, 0 false, 1 true
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("online");
    // After 45 minutes an iPhone still counts as online though not live, while an Android device
    // with the same values is offline.
    QTest::newRow("iphone 45 min ago is online, not live") << DevicePlatform::ios << 45 << 1 << false << true;
    QTest::newRow("android 45 min ago is offline") << DevicePlatform::android << 45 << 1 << false << false;
    // An explicit "not connected" outweighs a recent lastSeen: one minute ago would otherwise be
    // live.
    QTest::newRow("disconnected a minute ago") << DevicePlatform::windows << 1 << 0 << false << false;
    // The limit is strict: 12 minutes is already too old and 11 is still live. With connected
    // absent, the age alone decides.
    QTest::newRow("exactly 12 minutes is not live") << DevicePlatform::windows << 12 << -1 << false << false;
    QTest::newRow("11 minutes is live") << DevicePlatform::windows << 11 << -1 << true << true;
}

void TestLogic::presence()
{
    QFETCH(DevicePlatform, platform);
    QFETCH(int, minutesAgo);
    QFETCH(int, connected);
    QFETCH(bool, live);
    QFETCH(bool, online);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ChildDevice device = deviceSeen(platform, minutesAgo, now);
    // For -1 the field stays unset, which isn't the same as false: an unset value lets the age
    // decide, while false makes the device offline.
    if (connected >= 0)
        device.status.connected = connected == 1;
    // The live check gets just the status, so the platform can't affect it. The online check gets
    // the whole device, which is how iOS can have a longer limit.
    QCOMPARE(isDeviceLive(device.status, now), live);
    QCOMPARE(isDeviceOnline(device, now), online);
}

void TestLogic::warningTexts()
{
    // For these codes there is no text to show, and an unknown code is treated the same way
    // instead of being shown raw.
    QVERIFY(!hasIssueText(QStringLiteral("screenTimeOff")));
    QVERIFY(!hasIssueText(QStringLiteral("accessibilityLite")));
    QVERIFY(!hasIssueText(QStringLiteral("somethingNew")));
    // A permission issue reuses the label of the permission, so the two texts can't drift apart.
    QCOMPARE(issueText(QStringLiteral("accessibilityOff")), permissionLabel(QStringLiteral("accessibility")));
    // The part after the colon is an argument of the code, and the site must appear in the text.
    QVERIFY(issueText(QStringLiteral("siteApp:tiktok.com"))->startsWith(QStringLiteral("tiktok.com")) ||
            issueText(QStringLiteral("siteApp:tiktok.com"))->contains(QStringLiteral("tiktok.com")));
    DeviceStatus status;
    // "usage" is granted and must be left out. The two missing ones come back in alphabetical
    // order, although mic is given first.
    status.permissions = {{QStringLiteral("mic"), false}, {QStringLiteral("admin"), false}, {QStringLiteral("usage"), true}};
    QCOMPARE(missingPermissions(status), (QStringList{QStringLiteral("admin"), QStringLiteral("mic")}));
}

void TestLogic::installChanges()
{
    const QDateTime ten = QDateTime(QDate(2026, 3, 3), QTime(10, 0));
    InstallRules rules;
    // The list starts with an entry so that the test can see it being emptied.
    rules.allowApps = {QStringLiteral("zoom")};
    // Off empties the always-allowed list; on again keeps it empty.
    const InstallRules off = setInstallBlock(rules, false, ten);
    QVERIFY(!off.block && off.allowApps.empty() && !off.since);
    // since is set to the moment of switching on; it was empty while the block was off.
    const InstallRules on = setInstallBlock(off, true, ten);
    QVERIFY(on.block && on.allowApps.empty());
    QCOMPARE(on.since, std::optional<QDateTime>(ten));
    // A repeated on keeps the first since.
    QCOMPARE(setInstallBlock(on, true, ten.addSecs(600)).since, std::optional<QDateTime>(ten));
    // The 30-minute window opened at 10:00 and ended at 10:10.
    const InstallRules window = allowInstallsFor30Min(on, ten);
    // 1800 seconds after 10:00 is 10:30, the planned end of the window.
    QCOMPARE(window.allowUntil, std::optional<QDateTime>(ten.addSecs(1800)));
    // Ending early moves the end back to the present moment, 10:10, rather than clearing it.
    QCOMPARE(endAllowedWindow(window, ten.addSecs(600)).allowUntil, std::optional<QDateTime>(ten.addSecs(600)));
    // At 11:00 the window has already run out. Ending it then changes nothing; otherwise its end
    // would move from 10:30 to 11:00 and make the window longer in hindsight.
    QCOMPARE(endAllowedWindow(window, ten.addSecs(3600)), window);
    // Allowed by id in another letter case; by name when there is no id.
    BlockedInstall byId{QStringLiteral("Roblox"), QStringLiteral("com.roblox.client"), std::nullopt};
    InstallRules allowed = on;
    // The list holds the id in capitals and the attempt has it in lower case; they must still
    // match.
    allowed.allowApps = {QStringLiteral("COM.ROBLOX.CLIENT")};
    QVERIFY(isAttemptAllowed(allowed, byId));
    const BlockedInstall byName{QStringLiteral("Steam"), std::nullopt, std::nullopt};
    // Without an id the name becomes the entry. The rules in "on" have an empty list, so Steam is
    // the sole entry afterwards.
    QCOMPARE(allowBlockedApp(on, byName).allowApps, (std::set<QString>{QStringLiteral("Steam")}));
}

void TestLogic::attemptTimes_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("text");
    const QDateTime at(QDate(2026, 3, 3), QTime(9, 5));
    QTest::newRow("the same day") << at << QDateTime(QDate(2026, 3, 3), QTime(20, 0)) << "09:05";
    // The calendar date decides, not the hours passed: 08:00 the next day is under 24 hours later
    // and still gets the date. Day and month have no leading zero, while the time does.
    QTest::newRow("another day") << at << QDateTime(QDate(2026, 3, 4), QTime(8, 0)) << "3/3 09:05";
}

void TestLogic::attemptTimes()
{
    QFETCH(QDateTime, at);
    QFETCH(QDateTime, now);
    QFETCH(QString, text);
    QCOMPARE(formatAttemptTime(at, now), text);
}

void TestLogic::updatedLine_data()
{
    QTest::addColumn<DevicePlatform>("platform");
    QTest::addColumn<int>("minutesAgo"); // -1: never seen
    QTest::addColumn<QString>("text");
    const S &s = currentCatalogue();
    // The iPhone rows spell out the English text, so the English catalogue must be the current one
    // when they run.
    QTest::newRow("iphone 59 min") << DevicePlatform::ios << 59 << "Updated 59 min ago";
    QTest::newRow("iphone 60 min") << DevicePlatform::ios << 60 << "Updated 1 h ago";
    // Units are rounded down: 1439 minutes reads as 23 h, and one minute more turns it into 1 d.
    QTest::newRow("iphone 23 h 59 min") << DevicePlatform::ios << 23 * 60 + 59 << "Updated 23 h ago";
    QTest::newRow("iphone 24 h") << DevicePlatform::ios << 24 * 60 << "Updated 1 d ago";
    // 90 minutes counts as 1 full hour. Android gets the text for a device that is off, where an
    // iPhone gets "Updated".
    QTest::newRow("android 90 min") << DevicePlatform::android << 90 << s.deviceOffHoursAgo(1);
    QTest::newRow("never seen") << DevicePlatform::windows << -1 << s.deviceNotConnected();
}

void TestLogic::updatedLine()
{
    QFETCH(DevicePlatform, platform);
    QFETCH(int, minutesAgo);
    QFETCH(QString, text);
    // One now serves both for building the device and for reading it, so 59 minutes can't turn
    // into 60 between the two calls.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ChildDevice device = deviceSeen(platform, minutesAgo, now);
    QCOMPARE(lastUpdateText(device, now), text);
}

// These let test columns carry the optional types. They have to stand at global scope, before the
// functions that use the columns.
Q_DECLARE_METATYPE(std::optional<ChildUpdateRequest>)
Q_DECLARE_METATYPE(std::optional<UpdateRequestState>)
Q_DECLARE_METATYPE(std::optional<ChildUpdateLine>)

void TestLogic::childUpdateLines_data()
{
    using Request = std::optional<ChildUpdateRequest>;
    using Report = std::optional<UpdateRequestState>;
    using Line = std::optional<ChildUpdateLine>;
    QTest::addColumn<Request>("request");
    QTest::addColumn<Report>("report");
    QTest::addColumn<Line>("line");
    const S &s = currentCatalogue();
    // The rows are built once, before the first of them runs, and the test reads the clock again.
    // The ages of 10 and 91 seconds grow a little by then.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const ChildUpdateRequest fresh{now.addSecs(-10), true, QStringLiteral("r1")};
    const ChildUpdateRequest old{now.addSecs(-91), true, QStringLiteral("r1")};
    // This request differs from fresh just in its second field, and that alone changes the answer
    // to the offline text.
    const ChildUpdateRequest offline{now.addSecs(-10), false, QStringLiteral("r1")};
    // Builds a report made 5 seconds ago. The req argument ties it to a request: "r1" belongs to
    // the requests above, any other value doesn't.
    auto report = [&](const char *state, const char *req, std::optional<QString> err = std::nullopt) {
        UpdateRequestState r;
        r.state = QString::fromLatin1(state);
        r.req = QString::fromLatin1(req);
        r.version = QStringLiteral("3.9.0");
        r.err = err;
        r.at = now.addSecs(-5);
        return Report(r);
    };
    QTest::newRow("nothing asked, nothing reported") << Request() << Report() << Line();
    // In the expected lines the first flag is true where there was no answer or a failure, and the
    // second is true while the update is still asked for or under way.
    QTest::newRow("just asked, device online") << Request(fresh) << Report() << Line({s.childAppUpdateRequested(), false, true});
    QTest::newRow("91 s without an answer") << Request(old) << Report() << Line({s.childUpdateNoReply(), true, false});
    QTest::newRow("device offline") << Request(offline) << Report() << Line({s.childUpdateOffline(), false, false});
    QTest::newRow("a report for another request is ignored")
        << Request(fresh) << report("checking", "r0") << Line({s.childAppUpdateRequested(), false, true});
    QTest::newRow("downloading") << Request(fresh) << report("downloading", "r1")
                                 << Line({s.childUpdateDownloading("3.9.0"), false, true});
    QTest::newRow("unsigned build") << Request(fresh) << report("failed", "r1", QStringLiteral("unsigned"))
                                    << Line({s.childUpdateUnsignedBuild(), true, false});
    // With no request there is no id to compare, so a recent report is shown whatever its req.
    QTest::newRow("a fresh report without a request") << Request() << report("upToDate", "zz")
                                                      << Line({s.childAppAlreadyLatest(), false, false});
    QTest::newRow("an unknown state reads as requested") << Request(fresh) << report("rebooting", "r1")
                                                         << Line({s.childAppUpdateRequested(), false, true});
}

void TestLogic::childUpdateLines()
{
    using Request = std::optional<ChildUpdateRequest>;
    using Report = std::optional<UpdateRequestState>;
    using Line = std::optional<ChildUpdateLine>;
    // The alias must name the same type as the column in the _data function, because QFETCH checks
    // the type when it reads the value.
    QFETCH(Request, request);
    QFETCH(Report, report);
    QFETCH(Line, line);
    QCOMPARE(childUpdateLine(request, report, QDateTime::currentDateTimeUtc()), line);
}

void TestLogic::childUpdateFailures_data()
{
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("text");
    const S &s = currentCatalogue();
    // The part before the colon picks the text. A code may also come without a colon, as "signer"
    // does below.
    QTest::newRow("checksum") << "sha:mismatch" << s.childUpdateReasonSha();
    QTest::newRow("launch is generic") << "launch:1" << s.commonUnknownError();
    QTest::newRow("empty is generic") << "" << s.commonUnknownError();
    QTest::newRow("signer alone") << "signer" << s.childUpdateReasonSigner();
    // An unknown text is passed on whole, with its colons, and isn't cut at the first one.
    QTest::newRow("unknown stage as sent") << "disk full: C:" << "disk full: C:";
}

void TestLogic::childUpdateFailures()
{
    QFETCH(QString, err);
    QFETCH(QString, text);
    QCOMPARE(childUpdateFailureText(err), text);
}

void TestLogic::usageBarFills_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("fill");
    // The fill is held between 0.02 and 1, so a share of 0.001 is drawn as 0.02 and 1.7 as 1.
    QTest::newRow("nothing still shows a sliver") << 0.0 << 0.02;
    QTest::newRow("a tiny share") << 0.001 << 0.02;
    QTest::newRow("half") << 0.5 << 0.5;
    QTest::newRow("above one is full") << 1.7 << 1.0;
    // Comparisons with NaN are false, so it can slip through a plain range check; it must end at
    // the lower bound.
    QTest::newRow("not a number") << qQNaN() << 0.02;
}

void TestLogic::usageBarFills()
{
    QFETCH(double, fraction);
    QFETCH(double, fill);
    QCOMPARE(usageBarFill(fraction), fill);
}

// The days are optional: no value means not loaded yet, which the rows below keep apart from a
// loaded but empty set.
Q_DECLARE_METATYPE(std::optional<QSet<QString>>)

void TestLogic::dayStripRules_data()
{
    using Days = std::optional<QSet<QString>>;
    QTest::addColumn<Days>("data");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<int>("selectedAgo");
    QTest::addColumn<bool>("pickable");
    QTest::addColumn<QString>("dot");
    const QDate today = QDate::currentDate();
    // Days are held as ISO date texts, so the set must be filled through the same formatting.
    const Days withYesterday = QSet<QString>{formatIsoDate(today.addDays(-1))};
    QTest::newRow("not loaded: any day, muted") << Days() << 3 << 0 << true << "faint";
    QTest::newRow("empty set: any day") << Days(QSet<QString>{}) << 3 << 0 << true << "faint";
    QTest::newRow("a data day") << withYesterday << 1 << 0 << true << "data";
    // With data loaded, a day without data can be picked if it is today or the day already
    // selected; three days ago is neither and is refused.
    QTest::newRow("today without data: pickable, muted") << withYesterday << 0 << 2 << true << "faint";
    QTest::newRow("another day without data") << withYesterday << 3 << 0 << false << "faint";
    // The selected colour goes before the muted one: nine days ago has no data, yet its dot is
    // "brand" because the day is selected.
    QTest::newRow("the selected old day") << withYesterday << 9 << 9 << true << "brand";
}

void TestLogic::dayStripRules()
{
    using Days = std::optional<QSet<QString>>;
    QFETCH(Days, data);
    QFETCH(int, daysAgo);
    QFETCH(int, selectedAgo);
    QFETCH(bool, pickable);
    QFETCH(QString, dot);
    const QDate today = QDate::currentDate();
    QCOMPARE(dayPickable(today.addDays(-daysAgo), today, today.addDays(-selectedAgo), data), pickable);
    QCOMPARE(DayStrip::dotColour(today.addDays(-daysAgo), today.addDays(-selectedAgo), data), dot);
}

void TestLogic::dayStripAcrossClockChange()
{
    // The last Sunday of March: clocks go forward in much of Europe.
    const QList<QDate> days = DayStrip::stripDays(QDate(2026, 3, 31));
    // Five calendar days, oldest first, ending with the given day. Where the 29th has 23 hours,
    // going back 24 hours from midnight on the 30th lands at 23:00 on the 28th and would skip a
    // date.
    QCOMPARE(days, (QList<QDate>{QDate(2026, 3, 27), QDate(2026, 3, 28), QDate(2026, 3, 29), QDate(2026, 3, 30),
                                 QDate(2026, 3, 31)}));
}

void TestLogic::dayStripCellSelects()
{
    const QDate today = QDate::currentDate();
    // Stays an invalid date until the strip calls back, so a click that does nothing fails the
    // last check.
    QDate picked;
    // The selected day, ten days ago, lies outside the five cells. No data set is given, so the
    // clicked day can be picked.
    DayStrip strip(today.addDays(-10), [&](QDate d) { picked = d; }, std::nullopt, 365);
    strip.resize(500, 80);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // A selected day older than the strip leaves every cell plain.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(strip.findChild<QWidget *>(QStringLiteral("dayStrip.cell%1.dot").arg(i))->property("colour").toString(),
                 QStringLiteral("faint"));
    QTest::mouseClick(strip.findChild<QPushButton *>("dayStrip.cell3"), Qt::LeftButton);
    // Cell 4 is today, so cell 3 is yesterday.
    QCOMPARE(picked, today.addDays(-1));
}

void TestLogic::tileColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("tile");
    QTest::newRow("229 is one column") << 229.0 << 1 << 229.0;
    // Tiles are 8 apart: (460 - 8) / 2 = 226 for each of two.
    QTest::newRow("460 is two of 226") << 460.0 << 2 << 226.0;
    // Four columns with three gaps leave (2000 - 24) / 4 = 494 for each tile; even this wide,
    // there is no fifth column.
    QTest::newRow("2000 is four") << 2000.0 << 4 << (2000.0 - 3 * 8) / 4;
}

void TestLogic::tileColumns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QFETCH(double, tile);
    QCOMPARE(actionTileColumns(width), columns);
    QCOMPARE(actionTileWidth(width), tile);
}

void TestLogic::tileGridFollowsItsTiles()
{
    // The grid remembers its height per width; a tile whose text grows
    // makes it taller all the same.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *first = new QLabel(QStringLiteral("Short"));
    // Word wrap makes a label's height depend on its width, which is what the grid has to follow.
    first->setWordWrap(true);
    auto *second = new QLabel(QStringLiteral("Also short"));
    second->setWordWrap(true);
    auto *grid = new ActionTileGrid({first, second}, &window);
    column->addWidget(grid);
    // The stretch takes the spare height of the window. The grid then keeps the height it asks for
    // and isn't pulled to the full 600.
    column->addStretch(1);
    window.resize(300, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, when the layout has given the grid its real size.
    const int before = grid->height();
    QCOMPARE(grid->heightForWidth(grid->width()), before);
    first->setText(QStringLiteral("A much longer text that wraps onto several lines in a tile of this width, "
                                  "and then some more words so that it surely does"));
    // The new text leads to a new layout through the event loop, so the height changes later than
    // setText() and has to be waited for.
    QTRY_VERIFY(grid->height() > before);
    // The width is the same as before, so a height remembered from the short text would show up
    // here.
    QCOMPARE(grid->heightForWidth(grid->width()), grid->height());
    // The grid growing isn't enough; the tile itself must be tall enough for all its lines.
    QVERIFY(first->height() >= first->heightForWidth(first->width()));
}

void TestLogic::sharedNoticeWithoutName()
{
    // The notice is made without a parent, so the test has to own and free it.
    std::unique_ptr<QFrame> notice(sharedDeviceNotice(QString(), nullptr));
    // An empty name is shown as "?", so the sentence has no gap where the name belongs.
    QCOMPARE(notice->findChild<QLabel *>("sharedDeviceNoticeText")->text(), currentCatalogue().familySharedBy("?"));
}

// The tests build real widgets, so the main function made here has to create a QApplication.
QTEST_MAIN(TestLogic)
#include "tst_logic.moc"
