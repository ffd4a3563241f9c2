#include "app/service/api/usage_api.h"
#include "app/service/record_error.h"
#include "app/service/usage_day.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/usage_player.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <ctime>

using tlmtest::runTask;

namespace {

QJsonObject fixture(const QString &name)
{
    static const QJsonObject all = [] {
        QFile file(QStringLiteral(TLM_REPORTS_FIXTURES "/days.json"));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return all.value(name).toObject();
}

UsageDay parsed(const QString &name)
{
    const QJsonObject json = fixture(name);
    return parseUsageDay(json.value(QLatin1String("day")).toString(), json);
}

ChildDevice deviceOn(DevicePlatform platform)
{
    ChildDevice device;
    device.id = QStringLiteral("dev-1");
    device.platform = platform;
    return device;
}

QJsonObject dayWithApps(const QString &day, const QList<int> &minutes)
{
    QJsonObject apps;
    for (int i = 0; i < minutes.size(); ++i)
        apps.insert(QStringLiteral("app%1").arg(i), minutes.at(i));
    return QJsonObject{{"day", day}, {"totalMin", 30}, {"apps", apps}};
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestReportsUsage : public ApiTest {
    Q_OBJECT

    UsageApi api() const { return UsageApi(fx.client()); }

private Q_SLOTS:
    void readsEveryMember()
    {
        const UsageDay day = parsed(QStringLiteral("full"));
        QCOMPARE(day.day, QStringLiteral("2026-03-02"));
        QCOMPARE(day.totalMin, 95);
        QCOMPARE(day.apps, (QMap<QString, int>{{"chrome.exe", 60}, {"code.exe", 35}}));
        QCOMPARE(day.domains.value(QStringLiteral("i.ytimg.com")), 9);
        QCOMPARE(day.visits.value(QStringLiteral("www.youtube.com")), (QList<int>{600, 605}));
        QVERIFY(day.visits.contains(QStringLiteral("empty.example.org")));
        QVERIFY(day.visits.value(QStringLiteral("empty.example.org")).isEmpty());
        // Hour 24, a non-number key and a text value are skipped; a non-object entry too.
        QCOMPARE(day.appHours.value(QStringLiteral("chrome.exe")), (QMap<int, int>{{7, 12}}));
        QVERIFY(!day.appHours.contains(QStringLiteral("broken")));
        QVERIFY(day.appHours.contains(QStringLiteral("idle.exe")));
        QCOMPARE(day.hourMin.size(), 24);
        QCOMPARE(day.hourMin.at(7), 12);
        QCOMPARE(day.hourMin.at(8), 0);
        QCOMPARE(day.hourMin.at(23), 3);
        QCOMPARE(day.browsed, (QSet<QString>{"youtube.com", "7", "true"}));
    }

    void defaultsForMissingMembers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("absent") << "empty";
        QTest::newRow("null") << "nulls";
        QTest::newRow("23 hours") << "shortHours";
        QTest::newRow("maps of other types") << "appsNotObject";
    }
    void defaultsForMissingMembers()
    {
        QFETCH(QString, name);
        const UsageDay day = parsed(name);
        QCOMPARE(day, emptyUsageDay(day.day));
        QCOMPARE(day.hourMin, QList<int>(24, 0));
    }

    void wrongTypesFailTheRead_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"badTotal", "badApp", "badDomain", "badVisitsType", "badVisitList", "badVisitTime", "badBrowsed"})
            QTest::newRow(name) << name;
    }
    void wrongTypesFailTheRead()
    {
        QFETCH(QString, name);
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, parsed(name));
    }

    void writesAndReadsBack()
    {
        UsageDay day = parsed(QStringLiteral("full"));
        const QJsonObject json = usageDayToJson(day);
        QVERIFY(!json.contains(QLatin1String("day")));
        QCOMPARE(json.value(QLatin1String("browsed")).toArray(), (QJsonArray{"7", "true", "youtube.com"}));
        QCOMPARE(json.value(QLatin1String("appHours")).toObject().value(QLatin1String("chrome.exe")).toObject(),
                 (QJsonObject{{"7", 12}}));
        QCOMPARE(parseUsageDay(day.day, json), day);

        const QJsonObject empty = usageDayToJson(emptyUsageDay(QStringLiteral("2026-03-03")));
        QCOMPARE(empty, (QJsonObject{{"totalMin", 0}, {"apps", QJsonObject()}, {"domains", QJsonObject()}}));
    }

    void trimsVisitsAbove8000()
    {
        UsageDay day = emptyUsageDay(QStringLiteral("2026-03-02"));
        day.visits.insert(QStringLiteral("www.youtube.com"), QList<int>(4000, 600));
        day.visits.insert(QStringLiteral("m.youtube.com"), QList<int>(4000, 601));
        day.visits.insert(QStringLiteral("telemetry.example.net"), {602});
        day.browsed = {QStringLiteral("youtube.com")};
        QCOMPARE(trimmedVisits(day).keys(), (QList<QString>{"m.youtube.com", "www.youtube.com"}));
        QCOMPARE(usageDayToJson(day).value(QLatin1String("visits")).toObject().size(), 2);

        day.browsed.clear();
        QCOMPARE(trimmedVisits(day).size(), 3);
        day.browsed = {QStringLiteral("youtube.com")};
        day.visits[QStringLiteral("m.youtube.com")].removeLast(); // 8,000 in all
        QCOMPARE(trimmedVisits(day).size(), 3);
    }

    void siteKeys_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("site");
        QTest::newRow("upper case and trailing dot") << "WWW.YouTube.COM." << "youtube.com";
        QTest::newRow("five labels under com.vn") << "a.b.news.vnexpress.com.vn" << "vnexpress.com.vn";
        QTest::newRow("suffix alone") << "com.vn" << "com.vn";
        QTest::newRow("single label") << "localhost" << "localhost";
        QTest::newRow("co.uk") << "www.bbc.co.uk" << "bbc.co.uk";
        QTest::newRow("not a suffix") << "a.b.example.vn" << "example.vn";
        QTest::newRow("blanks") << "  mail.google.com " << "google.com";
    }
    void siteKeys()
    {
        QFETCH(QString, host);
        QFETCH(QString, site);
        QCOMPARE(registrableDomain(host), site);
    }

    void fetchSendsTheRangeAndKeepsOrder()
    {
        UsagePlayer player(fx.service());
        player.setDay(QStringLiteral("dev-1"), fixture(QStringLiteral("full")));
        player.setDay(QStringLiteral("dev-1"), fixture(QStringLiteral("empty")));
        player.setDay(QStringLiteral("dev-1"), QJsonObject{{"day", "2026-03-09"}, {"totalMin", 1}});
        const QList<UsageDay> days =
            runTask(api().fetchDeviceUsage(deviceOn(DevicePlatform::windows), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-03")));
        QCOMPARE(player.queries(), (QList<UsagePlayer::Query>{{"dev-1", "2026-03-02", "2026-03-03"}}));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/devices/dev-1/usage"));
        QCOMPARE(days.size(), 2);
        QCOMPARE(days.at(0), parsed(QStringLiteral("full")));
        QCOMPARE(days.at(1).day, QStringLiteral("2026-03-03"));
        QVERIFY(runTask(api().fetchDeviceUsage(deviceOn(DevicePlatform::windows), "2027-01-01", "2027-01-02")).isEmpty());
    }

    void iosPlausibility_data()
    {
        QTest::addColumn<DevicePlatform>("platform");
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("iPhone, three at 360") << DevicePlatform::ios << QList<int>{360, 360, 360} << true;
        QTest::newRow("iPhone, two at 359") << DevicePlatform::ios << QList<int>{359, 359} << false;
        QTest::newRow("iPhone, one at 500") << DevicePlatform::ios << QList<int>{500} << false;
        QTest::newRow("iPhone, 480 and 465") << DevicePlatform::ios << QList<int>{480, 465} << false;
        QTest::newRow("Android, two at 400") << DevicePlatform::android << QList<int>{400, 400} << false;
        QTest::newRow("Windows, two at 400") << DevicePlatform::windows << QList<int>{400, 400} << false;
    }
    void iosPlausibility()
    {
        QFETCH(DevicePlatform, platform);
        QFETCH(QList<int>, minutes);
        QFETCH(bool, emptied);
        UsagePlayer player(fx.service());
        player.setDay(QStringLiteral("dev-1"), dayWithApps(QStringLiteral("2026-03-02"), minutes));
        const QList<UsageDay> days = runTask(api().fetchDeviceUsage(deviceOn(platform), "2026-03-02", "2026-03-02"));
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.at(0) == emptyUsageDay(QStringLiteral("2026-03-02")), emptied);
        QCOMPARE(days.at(0).apps.size(), emptied ? 0 : minutes.size());
    }

    void oneBadElementFailsTheFetch_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not a list") << QByteArray(R"({"day": "2026-03-02"})");
        QTest::newRow("element not an object") << QByteArray(R"([{"day": "2026-03-02"}, 5])");
        QTest::newRow("day not a text") << QByteArray(R"([{"day": 20260302}])");
        QTest::newRow("non-number app") << QByteArray(R"([{"day": "2026-03-02"}, {"day": "2026-03-03", "apps": {"a": "1"}}])");
        QTest::newRow("visits of another type") << QByteArray(R"([{"day": "2026-03-02", "visits": 4}])");
    }
    void oneBadElementFailsTheFetch()
    {
        QFETCH(QByteArray, body);
        fx.service().route("GET", QStringLiteral("/v1/devices/*/usage"), FamilyReply::raw(200, body, "application/json"));
        const auto failure = failureOf(api().fetchDeviceUsage(deviceOn(DevicePlatform::windows), "2026-03-02", "2026-03-03"));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }

    void fetchPassesRefusalsAndBrokenReplies()
    {
        UsagePlayer player(fx.service());
        player.queueFault({0, 503, false});
        player.queueFault({0, 0, true});
        const auto refused = failureOf(api().fetchDeviceUsage(deviceOn(DevicePlatform::windows), "2026-03-02", "2026-03-02"));
        QVERIFY(refused);
        QCOMPARE(refused->status, 503);
        const auto broken = failureOf(api().fetchDeviceUsage(deviceOn(DevicePlatform::windows), "2026-03-02", "2026-03-02"));
        QVERIFY(broken);
        QCOMPARE(player.queries().size(), 2);
    }

    void activityDaysInLocalTime()
    {
        setZone("Asia/Ho_Chi_Minh"); // UTC+7
        UsagePlayer player(fx.service());
        player.setActivity(QStringLiteral("dev-1"),
                           QJsonObject{{"shots", QJsonArray{"2024-03-09T23", "2024-03-09T23", "2024-03-09T05", "noon", 17}},
                                       {"usage", QJsonArray{"2024-03-09", 20240310, "2024-03-09"}}});
        const ActivityDays days = runTask(api().fetchDeviceActivityDays(deviceOn(DevicePlatform::windows)));
        QCOMPARE(days.shotDays, (QSet<QString>{"2024-03-10", "2024-03-09"}));
        QCOMPARE(days.usageDays, (QSet<QString>{"2024-03-09", "20240310"}));
        QCOMPARE(player.daysQueries(), QStringList{"dev-1"});
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/devices/dev-1/days"));
        QVERIFY(fx.service().lastRequest().query.isEmpty());
        setZone("UTC");
    }

    void activityDaysFailuresGiveEmptySets_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 500 << QByteArray("{}");
        QTest::newRow("a list") << 200 << QByteArray("[]");
        QTest::newRow("shots not a list") << 200 << QByteArray(R"({"shots": "2024-03-09T23", "usage": ["2024-03-09"]})");
        QTest::newRow("broken JSON") << 200 << QByteArray("{\"shots\": [");
    }
    void activityDaysFailuresGiveEmptySets()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fx.service().route("GET", QStringLiteral("/v1/devices/*/days"), FamilyReply::raw(status, body, "application/json"));
        QCOMPARE(runTask(api().fetchDeviceActivityDays(deviceOn(DevicePlatform::windows))), ActivityDays{});
    }

    void readsTextSets()
    {
        QCOMPARE(readTextSet(QJsonValue()), QSet<QString>{});
        QCOMPARE(readTextSet(QJsonArray{1, "a", "a", 2.5}), (QSet<QString>{"1", "a", "2.5"}));
    }
};

QTEST_GUILESS_MAIN(TestReportsUsage)
#include "tst_reports_usage.moc"
