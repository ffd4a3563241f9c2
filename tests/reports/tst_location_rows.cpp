/*
 * Checks how a location fix turns into row texts, how the history model orders and marks its rows,
 * and how a child device turns into a map pin. entry builds the fixes at one fixed place and date,
 * so only the time, the length of stay, the accuracy and the source vary. English is chosen before
 * the first test because the expected texts are compared word for word.
 */
#include "app/kit/language_choice.h"
#include "app/kit/location_map_view.h"
#include "app/reports/location_history_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {
// The stay ends `minutes` after it began: 08:00 with 5 gives 08:00 to 08:05, and 08:00 with 30
// gives 08:00 to 08:30.
LocationFix entry(QTime from, int minutes, double accuracy, const QString &source = QStringLiteral("gps"))
{
    LocationFix fix;
    fix.latitude = 21.0285;
    fix.longitude = 105.8542;
    fix.accuracyMeters = accuracy;
    fix.source = source;
    fix.at = QDateTime(QDate(2026, 12, 30), from);
    fix.until = fix.at.addSecs(minutes * 60);
    return fix;
}
} // namespace

// The rows of the location history and the pins of the devices.
class TestLocationRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { chooseLanguage(QStringLiteral("en")); }

    void rowTexts_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("3 min: one time") << 3 << 20.0 << "gps" << "08:00" << "GPS · ±20 m";
        // The column holds whole minutes, so the 4 is only a placeholder; the test sets the stay
        // to 299 seconds, one short of the row below.
        QTest::newRow("4 min 59 s is still one time") << 4 << 20.0 << "gps" << "08:00" << "GPS · ±20 m";
        QTest::newRow("5 min: a range and the stay") << 5 << 20.0 << "gps" << "08:00 – 08:05" << "here 5 min · GPS · ±20 m";
        // From here the rows check the accuracy text: 1500 m becomes 1.5 km, 12000 m becomes 12 km
        // without a decimal, and 36.6 m is rounded to 37 m.
        QTest::newRow("1500 m") << 1 << 1500.0 << "network" << "08:00" << "Wi-Fi / mobile network · ±1.5 km";
        QTest::newRow("12000 m") << 1 << 12000.0 << "ip" << "08:00" << "Internet (approximate) · ±12 km";
        QTest::newRow("36.6 m") << 1 << 36.6 << "wifi" << "08:00" << "Wi-Fi · ±37 m";
        QTest::newRow("unknown source shows its key") << 1 << 10.0 << "bluetooth" << "08:00" << "src.bluetooth · ±10 m";
    }
    void rowTexts()
    {
        QFETCH(int, minutes);
        QFETCH(double, accuracy);
        QFETCH(QString, source);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        LocationFix fix = entry(QTime(8, 0), minutes, accuracy, source);
        // Finds its row by the start of the tag. If the row were renamed, the stay would silently
        // be 240 seconds, which also shows one time, and the limit would go untested.
        if (QByteArray(QTest::currentDataTag()).startsWith("4 min 59"))
            fix.until = fix.at.addSecs(299);
        QCOMPARE(LocationHistoryModel::titleOf(fix), title);
        QCOMPARE(LocationHistoryModel::subtitleOf(fix), subtitle);
    }

    // Newest first; choosing an entry changes only the rows concerned.
    void modelOrderAndSelection()
    {
        LocationHistoryModel model;
        // Watches the model for as long as it lives and turns a broken row count, index or signal
        // into a test failure. It is declared after the model, so it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Given oldest first, so the row checks below prove that the model reverses the order. The
        // middle entry is row 1 either way.
        const QList<LocationFix> day{entry(QTime(8, 0), 30, 20), entry(QTime(9, 0), 10, 20, "network"), entry(QTime(10, 0), 2, 20)};
        model.setHistory(day, std::nullopt);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(0).data(LocationHistoryModel::TitleRole).toString(), QStringLiteral("10:00"));
        QCOMPARE(model.index(2).data(LocationHistoryModel::TitleRole).toString(), QStringLiteral("08:00 – 08:30"));
        QVERIFY(!model.index(1).data(LocationHistoryModel::GpsRole).toBool());
        int changed = 0;
        // Connected after the first setHistory, so only the second call is counted. Nothing was
        // selected before, so choosing one entry touches one row; a full model reset would emit no
        // dataChanged and leave the count at 0.
        connect(&model, &QAbstractItemModel::dataChanged, this, [&] { ++changed; });
        model.setHistory(day, day.at(1));
        QCOMPARE(changed, 1);
        QVERIFY(model.index(1).data(LocationHistoryModel::SelectedRole).toBool());
        QVERIFY(!model.index(0).data(LocationHistoryModel::SelectedRole).toBool());
    }

    // The pin takes the letter avatar's rule: "?" for an empty label, and one
    // child's devices share letter and colour and differ by their badge.
    void pins()
    {
        ChildDevice nameless;
        nameless.platform = DevicePlatform::android;
        QCOMPARE(deviceMapMarker(nameless).letter, QStringLiteral("?"));
        ChildDevice pc;
        pc.name = QStringLiteral("Minh's PC");
        // Spaces and lower case on purpose: the letter must still come out as a capital M.
        pc.childName = QStringLiteral("  minh ");
        pc.platform = DevicePlatform::windows;
        ChildDevice phone = pc;
        phone.name = QStringLiteral("Minh's phone");
        phone.platform = DevicePlatform::android;
        const DeviceMapMarker a = deviceMapMarker(pc);
        const DeviceMapMarker b = deviceMapMarker(phone);
        QCOMPARE(a.letter, QStringLiteral("M"));
        QCOMPARE(a.letter, b.letter);
        // The two devices have different names but the same childName, so the equal colour comes
        // from the child and not from the device.
        QCOMPARE(a.tileColor, b.tileColor);
        QCOMPARE(a.badge, MarkerBadge::computer);
        QCOMPARE(b.badge, MarkerBadge::phone);
        // Copied from the phone with only childName changed, so the different colour can have no
        // other cause.
        ChildDevice lan = phone;
        lan.childName = QStringLiteral("Lan");
        QVERIFY(deviceMapMarker(lan).tileColor != b.tileColor);
        ChildDevice tv = pc;
        tv.platform = DevicePlatform::samsungTv;
        QCOMPARE(deviceMapMarker(tv).badge, MarkerBadge::tv);
    }
};

QTEST_MAIN(TestLocationRows)
#include "tst_location_rows.moc"
