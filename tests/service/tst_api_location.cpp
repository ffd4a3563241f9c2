#include "app/service/api/location_api.h"
#include "app/service/location_history.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/location_player.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <ctime>

using tlmtest::runTask;

namespace {

const QDateTime kT0 = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);

// A fix `north` metres north of 21.0285, 105.8542 from `at` lasting `minutes`.
LocationFix fixAt(double north, double acc, int startMinute, int minutes, const QString &src = QStringLiteral("network"))
{
    LocationFix f;
    f.latitude = 21.0285 + north / 111195.0; // metres per degree on the 6371 km sphere
    f.longitude = 105.8542;
    f.accuracyMeters = acc;
    f.source = src;
    f.at = kT0.addSecs(startMinute * 60);
    f.until = f.at.addSecs(minutes * 60);
    return f;
}

struct CompactRow {
    QList<LocationFix> input;
    int stays;
};

} // namespace

Q_DECLARE_METATYPE(CompactRow)

class TestLocationApi : public ApiTest {
    Q_OBJECT

    LocationApi api() const { return LocationApi(fx.client()); }

private Q_SLOTS:
    void locateReadsOnlineAndRequestedAt()
    {
        LocationPlayer player(fx.service());
        player.setAnswer(LocationPlayer::Answer::silent);
        player.setRequestedAt(kT0);
        const LocateReply reply = runTask(api().locate(QStringLiteral("dev-phone-lan")));
        QCOMPARE(fx.service().lastRequest().method, QByteArray("POST"));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/devices/dev-phone-lan/locate"));
        QVERIFY(fx.service().lastRequest().body.isEmpty());
        QVERIFY(reply.online);
        QCOMPARE(reply.requestedAt, kT0);
        QCOMPARE(reply.requestedAt.timeSpec(), Qt::LocalTime);
    }

    void locateFallsBackToNow_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("online");
        QTest::newRow("no requestedAt") << QJsonObject{{"online", true}} << true;
        QTest::newRow("unreadable requestedAt") << QJsonObject{{"online", true}, {"requestedAt", "soon"}} << true;
        QTest::newRow("online not a truth value") << QJsonObject{{"online", "yes"}} << false;
    }

    void locateFallsBackToNow()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, online);
        fx.service().route("POST", "/v1/devices/d1/locate", FamilyReply::json(reply));
        const QDateTime before = QDateTime::currentDateTime();
        const LocateReply got = runTask(api().locate(QStringLiteral("d1")));
        QCOMPARE(got.online, online);
        QVERIFY(got.requestedAt >= before.addSecs(-1) && got.requestedAt <= QDateTime::currentDateTime().addSecs(1));
    }

    void refusedLocateFails()
    {
        LocationPlayer player(fx.service());
        player.setAnswer(LocationPlayer::Answer::refuse);
        QVERIFY(failureOf(api().locate(QStringLiteral("d1"))).has_value());
    }

    void historySendsUtcTextsAndCompacts()
    {
        LocationPlayer player(fx.service());
        player.setHistory(QStringLiteral("d1"),
                          QJsonArray{QJsonObject{{"lat", 21.0285}, {"lon", 105.8542}, {"acc", 10}, {"at", "2026-03-02T01:00:00Z"}},
                                     QJsonObject{{"lat", 21.0286}, {"lon", 105.8542}, {"acc", 5}, {"at", "2026-03-02T01:10:00Z"}},
                                     QJsonObject{{"lat", 21.0500}, {"lon", 105.8542}, {"acc", 10}, {"src", "gps"},
                                                 {"at", "2026-03-02T02:00:00Z"}}});
        const QDateTime from(QDate(2026, 3, 2), QTime(0, 0), Qt::OffsetFromUTC, 7 * 3600);
        const QList<LocationFix> stays = runTask(api().history(QStringLiteral("d1"), from, from.addDays(1)));
        QCOMPARE(fx.service().lastRequest().method, QByteArray("GET"));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/devices/d1/locations"));
        QCOMPARE(player.historyRequests().size(), 1);
        QCOMPARE(player.historyRequests().first().from, QStringLiteral("2026-03-01T17:00:00.000Z"));
        QCOMPARE(player.historyRequests().first().to, QStringLiteral("2026-03-02T17:00:00.000Z"));
        QCOMPARE(stays.size(), 2);
        QCOMPARE(stays.first().accuracyMeters, 5.0);
        QCOMPARE(stays.first().at, QDateTime(QDate(2026, 3, 2), QTime(1, 0), Qt::UTC));
        QCOMPARE(stays.first().until, QDateTime(QDate(2026, 3, 2), QTime(1, 10), Qt::UTC));
    }

    void historyRefusesMalformedReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("an object") << QByteArray(R"({"fixes":[]})");
        QTest::newRow("an entry that is not an object") << QByteArray(R"([1])");
        QTest::newRow("an entry without lat") << QByteArray(R"([{"lon":1}])");
        QTest::newRow("lat out of range") << QByteArray(R"([{"lat":91,"lon":1}])");
    }

    void historyRefusesMalformedReplies()
    {
        QFETCH(QByteArray, body);
        LocationPlayer player(fx.service());
        player.setRawHistory(body);
        const auto failure = failureOf(api().history(QStringLiteral("d1"), kT0, kT0.addDays(1)));
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }

    void emptyHistoryIsEmpty()
    {
        LocationPlayer player(fx.service());
        QVERIFY(runTask(api().history(QStringLiteral("d1"), kT0, kT0.addDays(1))).isEmpty());
    }

    void compaction_data()
    {
        QTest::addColumn<CompactRow>("row");
        QTest::newRow("10 m fixes 35 m apart merge") << CompactRow{{fixAt(0, 10, 0, 1), fixAt(35, 10, 5, 1)}, 1};
        QTest::newRow("10 m fixes 45 m apart stay apart") << CompactRow{{fixAt(0, 10, 0, 1), fixAt(45, 10, 5, 1)}, 2};
        QTest::newRow("30 m fixes 55 m apart merge") << CompactRow{{fixAt(0, 30, 0, 1), fixAt(55, 30, 5, 1)}, 1};
        QTest::newRow("short network excursion is noise")
            << CompactRow{{fixAt(0, 10, 0, 1, "gps"), fixAt(800, 10, 10, 5), fixAt(0, 10, 20, 1, "gps")}, 1};
        QTest::newRow("a gps excursion stays")
            << CompactRow{{fixAt(0, 10, 0, 1, "gps"), fixAt(800, 10, 10, 5, "gps"), fixAt(0, 10, 20, 1, "gps")}, 3};
        QTest::newRow("a 20-minute excursion stays")
            << CompactRow{{fixAt(0, 10, 0, 1, "gps"), fixAt(800, 10, 10, 20), fixAt(0, 10, 40, 1, "gps")}, 3};
    }

    void compaction()
    {
        QFETCH(CompactRow, row);
        const QList<LocationFix> input = row.input;
        const QList<LocationFix> out = compactLocationHistory(row.input);
        QCOMPARE(out.size(), row.stays);
        QCOMPARE(row.input, input);
        QCOMPARE(out.first().at, input.first().at);
        if (row.stays == 1)
            QCOMPARE(out.first().until, input.last().until);
    }

    void mergeKeepsFirstAtLatestUntilAndEarlierBattery()
    {
        LocationFix a = fixAt(0, 20, 0, 30);
        a.batteryPercent = 80;
        LocationFix b = fixAt(5, 10, 10, 5, "gps"); // ends before a does
        const LocationFix m = mergeLocationFixes(a, b);
        QCOMPARE(m.at, a.at);
        QCOMPARE(m.until, a.until);
        QCOMPARE(m.batteryPercent, std::optional<int>(80));
        QCOMPARE(m.accuracyMeters, 10.0);
        QCOMPARE(m.source, QStringLiteral("gps"));
        const LocationFix later = mergeLocationFixes(a, fixAt(5, 30, 10, 60));
        QCOMPARE(later.until, kT0.addSecs(70 * 60));
        QCOMPARE(later.accuracyMeters, 20.0); // a tie or worse keeps a's position
    }

    // Central Europe moves its clocks on 29 March 2026: that day has 23 hours.
    void daysAreCalendarDays()
    {
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        const LocationDay day = locationDayWindow(1, QDate(2026, 3, 30));
        QCOMPARE(day.from.toUTC(), QDateTime(QDate(2026, 3, 28), QTime(23, 0), Qt::UTC));
        QCOMPARE(day.to.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(22, 0), Qt::UTC));
        const LocationDay today = locationDayWindow(0, QDate(2026, 3, 30));
        QCOMPARE(today.from.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(22, 0), Qt::UTC));
        QCOMPARE(today.from.secsTo(today.to), qint64(24 * 3600));
        // The request carries the calendar day's bounds.
        LocationPlayer player(fx.service());
        runTask(api().history(QStringLiteral("d1"), day.from, day.to));
        QCOMPARE(player.historyRequests().first().from, QStringLiteral("2026-03-28T23:00:00.000Z"));
        QCOMPARE(player.historyRequests().first().to, QStringLiteral("2026-03-29T22:00:00.000Z"));
        if (oldTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    }

    void chipDates_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("label");
        QTest::newRow("3 days before 2 March") << QDate(2026, 3, 2) << 3 << "27/02";
        QTest::newRow("3 days before 2 March, leap year") << QDate(2028, 3, 2) << 3 << "28/02";
        QTest::newRow("across the year") << QDate(2027, 1, 1) << 6 << "26/12";
    }

    void chipDates()
    {
        QFETCH(QDate, today);
        QFETCH(int, offset);
        QFETCH(QString, label);
        QCOMPARE(locationChipDate(offset, today), label);
    }

    void haversineOnTheSphere()
    {
        QCOMPARE(qRound(haversineMetres(21.0285, 105.8542, 21.0355, 105.8542)), 778);
        QCOMPARE(haversineMetres(10, 20, 10, 20), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestLocationApi)
#include "tst_api_location.moc"
