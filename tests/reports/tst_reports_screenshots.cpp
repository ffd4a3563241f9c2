#include "app/service/api/screenshot_api.h"
#include "app/service/record_error.h"
#include "app/service/screenshot_entry.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/screenshot_player.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <ctime>

using tlmtest::runTask;

namespace {

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

ChildDevice device(const QString &id = QStringLiteral("dev-1"))
{
    ChildDevice d;
    d.id = id;
    return d;
}

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

ScreenshotEntry localShot(qint64 id, const QString &time, QDate date = QDate(2024, 3, 10))
{
    return ScreenshotEntry{id, QDateTime(date, QTime::fromString(time, QStringLiteral("HH:mm:ss")))};
}

QList<qint64> ids(const QList<ScreenshotEntry> &shots)
{
    QList<qint64> out;
    for (const ScreenshotEntry &s : shots)
        out.append(s.id);
    return out;
}

} // namespace

class TestReportsScreenshots : public ApiTest {
    Q_OBJECT

    ScreenshotApi api() const { return ScreenshotApi(fx.client()); }

private Q_SLOTS:
    void cleanupTestCase() { setZone("UTC0"); }

    void utcDaysOfLocalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QStringList>("keys");
        // POSIX zones count west as positive: "ICT-7" is UTC+7.
        QTest::newRow("east of UTC: the day before and the day") << QByteArray("ICT-7") << QStringList{"2024-03-09", "2024-03-10"};
        QTest::newRow("west of UTC: the day and the day after") << QByteArray("EST5") << QStringList{"2024-03-10", "2024-03-11"};
        QTest::newRow("at UTC: one day") << QByteArray("UTC0") << QStringList{"2024-03-10"};
    }
    void utcDaysOfLocalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QStringList, keys);
        setZone(zone.constData());
        QCOMPARE(::utcDaysOfLocalDay(QDate(2024, 3, 10)), keys);
    }

    void localDayFromTwoUtcReplies()
    {
        setZone("ICT-7");
        fx.service().route("GET", QStringLiteral("/v1/devices/*/screenshots"), [](const FamilyRequest &r) {
            const QString day = r.queryValue(QStringLiteral("day"));
            QJsonArray shots;
            if (day == QLatin1String("2024-03-09"))
                shots = {QJsonObject{{"id", 1}, {"takenAt", "2024-03-09T18:30:00Z"}},
                         QJsonObject{{"id", 2}, {"takenAt", "2024-03-09T16:30:00Z"}},
                         QJsonObject{{"id", 5}, {"takenAt", "2024-03-09T23:00:00Z"}}};
            else if (day == QLatin1String("2024-03-10"))
                shots = {QJsonObject{{"id", 3}, {"takenAt", "2024-03-10T02:00:00Z"}},
                         QJsonObject{{"id", 5}, {"takenAt", "2024-03-09T23:00:00Z"}}};
            return FamilyReply::json(shots);
        });
        const auto shots = runTask(api().fetchScreenshotsForDay(device(), QDate(2024, 3, 10)));
        // 18:30Z is 01:30 on the 10th (kept), 16:30Z is 23:30 on the 9th (dropped); 5 once; oldest first.
        QCOMPARE(ids(shots), (QList<qint64>{1, 5, 3}));
        QCOMPARE(shots.first().takenAt, QDateTime(QDate(2024, 3, 10), QTime(1, 30)));
        QCOMPARE(shots.first().takenAt.timeSpec(), Qt::LocalTime);
        QStringList days;
        for (const FamilyRequest &r : fx.service().requests())
            days.append(r.queryValue(QStringLiteral("day")));
        QCOMPARE(days.size(), 2);
        QVERIFY(days.contains("2024-03-09") && days.contains("2024-03-10"));
    }

    void emptyRepliesGiveAnEmptyDay()
    {
        setZone("ICT-7");
        ScreenshotPlayer player(fx.service());
        QVERIFY(runTask(api().fetchScreenshotsForDay(device(), QDate(2024, 3, 10))).isEmpty());
        const ShotHours none = groupShotsByHour({});
        QVERIFY(none.shots.isEmpty() && none.groups.isEmpty());
    }

    void oneFailedUtcDayFailsTheDay_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("first day") << QStringLiteral("2024-03-09");
        QTest::newRow("second day") << QStringLiteral("2024-03-10");
    }
    void oneFailedUtcDayFailsTheDay()
    {
        QFETCH(QString, failing);
        setZone("ICT-7");
        ScreenshotPlayer player(fx.service());
        player.addShot(QStringLiteral("dev-1"), 1, utc("2024-03-09T18:30:00Z"));
        player.addShot(QStringLiteral("dev-1"), 2, utc("2024-03-10T03:00:00Z"));
        player.setListFault(failing, 500);
        const auto failure = failureOf(api().fetchScreenshotsForDay(device(), QDate(2024, 3, 10)));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::server);
        QCOMPARE(player.listQueries().size(), 2); // both asked, no partial list
    }

    void formatErrors_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("not a list") << QByteArray(R"({"id": 1})");
        QTest::newRow("element not an object") << QByteArray(R"([1])");
        QTest::newRow("id a text") << QByteArray(R"([{"id": "1", "takenAt": "2024-03-10T10:00:00Z"}])");
        QTest::newRow("id missing") << QByteArray(R"([{"takenAt": "2024-03-10T10:00:00Z"}])");
        QTest::newRow("takenAt a number") << QByteArray(R"([{"id": 1, "takenAt": 5}])");
        QTest::newRow("takenAt not a time") << QByteArray(R"([{"id": 1, "takenAt": "yesterday"}])");
    }
    void formatErrors()
    {
        QFETCH(QByteArray, reply);
        setZone("UTC0");
        fx.service().route("GET", QStringLiteral("/v1/devices/*/screenshots"),
                           FamilyReply::raw(200, reply, "application/json"));
        const auto failure = failureOf(api().fetchScreenshotsOfUtcDay(device(), QStringLiteral("2024-03-10")));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }

    void timeWithoutZoneIsLocal()
    {
        setZone("EST5");
        const ScreenshotEntry e = parseScreenshotEntry(QJsonObject{{"id", 7}, {"takenAt", "2024-03-10T10:00:00"}});
        QCOMPARE(e.id, qint64(7));
        QCOMPARE(e.takenAt, QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        const ScreenshotEntry z = parseScreenshotEntry(QJsonObject{{"id", 8}, {"takenAt", "2024-03-10T10:00:00+02:00"}});
        QCOMPARE(z.takenAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(z.takenAt.time(), QTime(3, 0));
    }

    void groupsByHour()
    {
        setZone("UTC0");
        const QList<ScreenshotEntry> oldestFirst{localShot(3, "09:58:00"), localShot(2, "10:05:00"), localShot(1, "10:59:00")};
        const ShotHours hours = groupShotsByHour(oldestFirst);
        QCOMPARE(ids(hours.shots), (QList<qint64>{1, 2, 3}));
        QCOMPARE(hours.groups, (QList<ShotHourGroup>{{2, 10, 0}, {1, 9, 2}}));
        QCOMPARE(ids(oldestFirst), (QList<qint64>{3, 2, 1})); // the input stays as it was
    }

    void repeatedHourAtTheEndOfSummerTimeIsOneGroup()
    {
        setZone("CET-1CEST,M3.5.0,M10.5.0/3");
        // 02:30 summer time, then 02:30 winter time an hour later, then 03:10.
        const QList<ScreenshotEntry> shots{{1, utc("2024-10-27T00:30:00Z").toLocalTime()},
                                           {2, utc("2024-10-27T01:30:00Z").toLocalTime()},
                                           {3, utc("2024-10-27T02:10:00Z").toLocalTime()}};
        QCOMPARE(shots.at(0).takenAt.time().hour(), 2);
        QCOMPARE(shots.at(1).takenAt.time().hour(), 2);
        const ShotHours hours = groupShotsByHour(shots);
        QCOMPARE(hours.groups, (QList<ShotHourGroup>{{1, 3, 0}, {2, 2, 1}}));
    }

    void gapMinutes_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("gapSec");
        QTest::addColumn<int>("minutes");
        QTest::newRow("60 s: 120 s is no gap") << 60 << 120 << 0;
        QTest::newRow("60 s: 121 s is 2 min") << 60 << 121 << 2;
        QTest::newRow("300 s: 7 min 29 s") << 300 << 449 << 0;
        QTest::newRow("300 s: 7 min 31 s") << 300 << 451 << 7;
        QTest::newRow("600 s: 900 s is no gap") << 600 << 900 << 0;
        QTest::newRow("600 s: 901 s") << 600 << 901 << 15;
        QTest::newRow("1800 s: 2700 s is no gap") << 1800 << 2700 << 0;
        QTest::newRow("1800 s: 2701 s") << 1800 << 2701 << 45;
        QTest::newRow("interval 0 gives no note") << 0 << 9000 << 0;
    }
    void gapMinutes()
    {
        QFETCH(int, interval);
        QFETCH(int, gapSec);
        QFETCH(int, minutes);
        const QDateTime newer(QDate(2024, 3, 10), QTime(10, 20));
        const QList<ScreenshotEntry> newestFirst{{1, newer}, {2, newer.addSecs(-gapSec)}};
        QCOMPARE(shotGapMinutes(newestFirst, 0, interval), minutes);
        QCOMPARE(shotGapMinutes(newestFirst, 1, interval), 0); // the oldest of the day
    }

    void imageAddressCarriesDOnlyForAnotherFamily()
    {
        const QUrl own = screenshotImageUri(device(), 42, false);
        QVERIFY(own.path().endsWith(QLatin1String("/v1/screenshots/42")));
        QVERIFY(!own.hasQuery());
        const QUrl other = screenshotImageUri(device(QStringLiteral("dev-x")), 42, true);
        QCOMPARE(QUrlQuery(other).queryItemValue(QStringLiteral("d")), QStringLiteral("dev-x"));
        QCOMPARE(QUrlQuery(other).queryItems().size(), 1);
    }

    void imageRequestCarriesTheThreeHeaders()
    {
        ScreenshotPlayer player(fx.service());
        player.addShot(QStringLiteral("dev-x"), 42, utc("2024-03-10T10:00:00Z"));
        player.setOtherFamily(QStringLiteral("dev-x"));
        const ImageHeaders headers = runTask(api().imageHeaders());
        const QByteArray bytes = runTask(api().fetchImage(screenshotImageUri(device(QStringLiteral("dev-x")), 42, true), headers));
        QCOMPARE(QImage::fromData(bytes).size(), QSize(1920, 1080));
        const auto &sent = player.lastImageHeaders();
        QCOMPARE(sent.value("authorization"), QByteArray("Bearer test-token"));
        QVERIFY(!sent.value("accept-language").isEmpty());
        QCOMPARE(sent.value("content-type"), QByteArray("application/json"));
        // Without "d" the other family's image is not found; without the token it is refused.
        auto missing = failureOf(api().fetchImage(screenshotImageUri(device(QStringLiteral("dev-x")), 42, false), headers));
        QVERIFY(missing && missing->kind == ServiceFailure::Kind::notFound);
        auto refused = failureOf(api().fetchImage(screenshotImageUri(device(QStringLiteral("dev-x")), 42, true), {}));
        QVERIFY(refused && refused->kind == ServiceFailure::Kind::unauthorized);
        QCOMPARE(player.imageRequests(42), 1);
    }

    void deleteSendsOneDelete()
    {
        ScreenshotPlayer player(fx.service());
        player.addShot(QStringLiteral("dev-1"), 1, utc("2024-03-10T10:00:00Z"));
        runTask(api().deleteDeviceScreenshots(device()));
        QCOMPARE(player.deletes(), QStringList{"dev-1"});
        QVERIFY(runTask(api().fetchScreenshotsOfUtcDay(device(), QStringLiteral("2024-03-10"))).isEmpty());
        player.setDeleteStatus(403);
        const auto failure = failureOf(api().deleteDeviceScreenshots(device()));
        QVERIFY(failure && failure->kind == ServiceFailure::Kind::forbidden);
    }
};

QTEST_GUILESS_MAIN(TestReportsScreenshots)
#include "tst_reports_screenshots.moc"
