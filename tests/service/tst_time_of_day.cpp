#include "app/service/record_error.h"
#include "app/service/time_of_day.h"

#include <QTest>

class TestTimeOfDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesValidTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("midnight") << "00:00" << 0;
        QTest::newRow("last minute of the day") << "23:59" << 1439;
        QTest::newRow("unpadded hour") << "7:05" << 425;
        QTest::newRow("unpadded hour and minute") << "8:5" << 485;
    }
    void parsesValidTimes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(parseTimeOfDay(text).minutes, minutes);
    }

    void rejectsInvalidTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("invalidTimeMessage"); // else a number error
        QTest::newRow("hour 24") << "24:00" << true;
        QTest::newRow("minute 60") << "12:60" << true;
        QTest::newRow("negative hour") << "-1:00" << true;
        QTest::newRow("signed zero hour") << "-0:30" << true;
        QTest::newRow("plus sign") << "+7:05" << true;
        QTest::newRow("signed minute") << "07:+5" << true;
        QTest::newRow("leading blank") << " 7:05" << true;
        QTest::newRow("blank after the colon") << "07: 5" << true;
        QTest::newRow("trailing blank") << "07:05 " << true;
        QTest::newRow("no colon") << "1200" << true;
        QTest::newRow("two colons") << "08:00:00" << true;
        QTest::newRow("empty text") << "" << true;
        QTest::newRow("three-digit hour") << "007:05" << true;
        QTest::newRow("three-digit minute") << "07:005" << true;
        QTest::newRow("long zero padding") << "0000000012:00" << true;
        QTest::newRow("non-numeric hour") << "ab:00" << false;
        QTest::newRow("non-numeric minute") << "10:x5" << false;
        QTest::newRow("empty parts") << ":" << false;
    }
    void rejectsInvalidTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, invalidTimeMessage);
        try {
            parseTimeOfDay(text);
            QFAIL("parse succeeded");
        } catch (const RecordFormatError &e) {
            const QString expected = QStringLiteral("Giờ không hợp lệ: ") + text;
            if (invalidTimeMessage)
                QCOMPARE(e.message(), expected);
            else
                QVERIFY(e.message() != expected);
        }
    }

    void textFormPadsToTwoDigits()
    {
        QCOMPARE(TimeOfDay{425}.toString(), QStringLiteral("07:05"));
        QCOMPARE(TimeOfDay{0}.toString(), QStringLiteral("00:00"));
        QCOMPARE(TimeOfDay{1439}.toString(), QStringLiteral("23:59"));
    }

    void everyMinuteRoundTrips()
    {
        for (int m = 0; m < 24 * 60; ++m)
            QCOMPARE(parseTimeOfDay(TimeOfDay{m}.toString()).minutes, m);
    }
};

QTEST_GUILESS_MAIN(TestTimeOfDay)
#include "tst_time_of_day.moc"
