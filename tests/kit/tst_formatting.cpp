/*
 * Checks the app's text formatting and date parsing against tables of input and expected text.
 * Each table is a _data slot that QTest runs before the slot of the same name, which is then
 * called once for each row. The functions under test are called directly and the tests share no
 * fields; the one outer input is the time zone, which main fixes before the application object
 * exists.
 */
#include "app/kit/formatting.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

// Clock times are checked in a fixed zone (set before QCoreApplication).
class TestFormatting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unit is chosen from the exact size and the number rounded afterwards: 1048575 bytes is
    // one short of a megabyte, so it stays in KB and rounds to 1024 KB. From MB upward there is
    // one decimal, with a comma, until the value reaches 100: 104333312 / 1048576 = 99.5 gives
    // 99,5 MB, and 157286400 gives 150 MB.
    void byteSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("last byte count") << qint64(1023) << "1023 B";
        QTest::newRow("first kilobyte") << qint64(1024) << "1 KB";
        QTest::newRow("kilobytes round half away") << qint64(1536) << "2 KB";
        QTest::newRow("steps only at 1024 before rounding") << qint64(1048575) << "1024 KB";
        QTest::newRow("megabytes one decimal with comma") << qint64(1572864) << "1,5 MB";
        QTest::newRow("from 100 whole numbers") << qint64(157286400) << "150 MB";
        QTest::newRow("just under 100 MB keeps a decimal") << qint64(104333312) << "99,5 MB";
        QTest::newRow("gigabytes") << qint64(3221225472) << "3,0 GB";
        QTest::newRow("one terabyte") << qint64(1099511627776) << "1,0 TB";
        QTest::newRow("beyond 1024 TB stays in TB") << qint64(1099511627776) * 1024 << "1024 TB";
    }
    void byteSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatByteSize(bytes), text);
    }

    // Here the decimal sign is a point, and 999.6 stays in metres though it rounds to 1000,
    // because the unit follows the unrounded value. Kilometres lose the decimal from 10 km on, and
    // a NaN input gives 0 m.
    void distance_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("metres") << 12.4 << "12 m";
        QTest::newRow("rounds up to 1000 m") << 999.6 << "1000 m";
        QTest::newRow("exactly 1 km") << 1000.0 << "1.0 km";
        QTest::newRow("km one decimal") << 1234.0 << "1.2 km";
        QTest::newRow("exactly 10 km no decimals") << 10000.0 << "10 km";
        QTest::newRow("km whole") << 12345.0 << "12 km";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0 m";
    }
    void distance()
    {
        QFETCH(double, metres);
        QFETCH(QString, text);
        QCOMPARE(formatDistance(metres), text);
    }

    void clockTimeIsLocal_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("text");
        // The test runs with TZ=Asia/Ho_Chi_Minh (UTC+7, no summer time).
        QTest::newRow("padded") << QDateTime(QDate(2026, 1, 2), QTime(1, 5), Qt::UTC) << "08:05";
        // 17:00 UTC plus 7 hours is 00:00 on the next day; midnight is written 00, not 24.
        QTest::newRow("crosses midnight") << QDateTime(QDate(2026, 1, 2), QTime(17, 0), Qt::UTC) << "00:00";
        QTest::newRow("24-hour") << QDateTime(QDate(2026, 1, 2), QTime(15, 59), Qt::UTC) << "22:59";
    }
    void clockTimeIsLocal()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, text);
        QCOMPARE(formatClockTime(instant), text);
    }

    // Each step rounds down: 3599 seconds is 59 minutes, and 84 hours is 3.5 days and gives 3. A
    // negative age, here an instant 5 minutes ahead of now, counts as justNow.
    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("in the future") << qint64(-300) << "justNow";
        QTest::newRow("59 seconds") << qint64(59) << "justNow";
        QTest::newRow("one minute") << qint64(60) << "minAgo:1";
        QTest::newRow("59 minutes") << qint64(59 * 60 + 59) << "minAgo:59";
        QTest::newRow("one hour") << qint64(3600) << "hourAgo:1";
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "hourAgo:23";
        QTest::newRow("exactly 24 h") << qint64(24 * 3600) << "dayAgo:1";
        QTest::newRow("three and a half days") << qint64(84 * 3600) << "dayAgo:3";
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        // Takes the place of the translations by returning the key and the first placeholder
        // value, such as minAgo:59, so the rows check the chosen unit and number and not the
        // wording of a language.
        const ScreenTextLookup table = [](const QString &key, const PlaceholderValues &values) {
            return values.isEmpty() ? key : key + QLatin1Char(':') + values.first().second;
        };
        QCOMPARE(formatTimeAgo(now.addSecs(-secondsAgo), table, now), text);
    }

    // A zero minute part is left out when there are hours: 60 is 1 h and 90 is 1 h 30 min, but 0
    // alone still gives 0 min. Minutes are not padded, as 61 shows.
    void shortDuration_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("en zero") << "en" << 0 << "0 min";
        QTest::newRow("en 59") << "en" << 59 << "59 min";
        QTest::newRow("en whole hour") << "en" << 60 << "1 h";
        QTest::newRow("en hour and minutes") << "en" << 90 << "1 h 30 min";
        QTest::newRow("en two hours") << "en" << 120 << "2 h";
        QTest::newRow("vi hour and minutes") << "vi" << 90 << "1 giờ 30 phút";
        QTest::newRow("vi minutes") << "vi" << 45 << "45 phút";
        QTest::newRow("de hours") << "de" << 180 << "3 Std.";
        QTest::newRow("ja hour and minutes") << "ja" << 75 << "1時間15分";
        QTest::newRow("zh minutes") << "zh" << 5 << "5 分钟";
        QTest::newRow("unknown language falls back to en") << "he" << 61 << "1 h 1 min";
    }
    void shortDuration()
    {
        QFETCH(QString, language);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatShortDurationIn(language, minutes), text);
    }

    // Minutes are padded after an hour: 65 is 1 * 60 + 5 and gives 1g05 or 1:05. Vietnamese drops
    // a zero part, so 45p has no hour and 1g no minutes, while English writes 0:45 and 1:00 in
    // full.
    void minutesCompact_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("vi minutes") << "vi" << 45 << "45p";
        QTest::newRow("vi whole hour") << "vi" << 60 << "1g";
        QTest::newRow("vi hours and padded minutes") << "vi" << 65 << "1g05";
        QTest::newRow("en minutes") << "en" << 45 << "0:45";
        QTest::newRow("en whole hour") << "en" << 60 << "1:00";
        QTest::newRow("fr padded minutes") << "fr" << 65 << "1:05";
    }
    void minutesCompact()
    {
        QFETCH(QString, language);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatMinutesCompactIn(language, minutes), text);
    }

    void isoDateAndTimeOfDay()
    {
        QCOMPARE(formatIsoDate(QDate(2024, 2, 9)), QStringLiteral("2024-02-09"));
        QCOMPARE(formatIsoDate(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
        QCOMPARE(formatTimeOfDay(0), QStringLiteral("00:00"));
        QCOMPARE(formatTimeOfDay(425), QStringLiteral("07:05"));
        QCOMPARE(formatTimeOfDay(1439), QStringLiteral("23:59"));
    }

    // The order is day, month, year, with or without leading zeros. An invalid QDate marks text
    // that must be refused: 2000 is a leap year because 400 divides it, 1900 is not.
    void dayMonthYear_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("leap year") << "29/2/2024" << QDate(2024, 2, 29);
        QTest::newRow("leap century") << "29/2/2000" << QDate(2000, 2, 29);
        QTest::newRow("padded parts") << "09/03/2025" << QDate(2025, 3, 9);
        QTest::newRow("not a leap year") << "29/2/2023" << QDate();
        QTest::newRow("century not leap") << "29/2/1900" << QDate();
        QTest::newRow("30-day month") << "31/4/2024" << QDate();
        QTest::newRow("two parts") << "1/2" << QDate();
        QTest::newRow("four parts") << "1/2/2024/5" << QDate();
        QTest::newRow("month 13") << "1/13/2024" << QDate();
        QTest::newRow("day zero") << "0/1/2024" << QDate();
        QTest::newRow("year zero") << "1/1/0" << QDate();
        QTest::newRow("letters") << "a/1/2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dayMonthYear()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const std::optional<QDate> parsed = parseDayMonthYear(text);
        QCOMPARE(parsed.value_or(QDate()), date);
        QCOMPARE(parseDayMonthYear(std::nullopt), std::nullopt);
    }
};

int main(int argc, char **argv)
{
    // This main takes the place of QTEST_MAIN, which leaves no room to set TZ ahead of the
    // application object. In a zone with another offset the clock rows would fail, as 01:05 UTC
    // would no longer read 08:05.
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QCoreApplication app(argc, argv);
    TestFormatting test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formatting.moc"
