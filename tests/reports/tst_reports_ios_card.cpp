/*
 * Checks the iPhone usage card, first as a widget built straight from device JSON and then inside
 * the home screen with a running fixture. iosStatus() and iphone() make the device, and rows()
 * turns the card's labels into plain strings that can be compared in one step. The card trusts a
 * report just for the current day, so the expected rows use today's date and translated texts
 * computed at run time.
 */
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/l10n/history_text.h"
#include "app/reports/ios_usage_card.h"
#include "tests/reports/reports_fixture.h"

#include <QJsonArray>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kIphone = QStringLiteral("dev-iphone");

// Names the groups g1 and g2, so usage reported for another id has no name to show. With `feature`
// false the usage data stays but the feature entry is left out, which separates having data from
// being allowed a card.
QJsonObject iosStatus(const QJsonObject &usage, bool feature = true)
{
    QJsonObject status{{"iosGroups", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Games"}},
                                                QJsonObject{{"id", "g2"}, {"name", "Social"}}}},
                       {"iosUsage", usage}};
    if (feature)
        status.insert(QStringLiteral("features"), QJsonArray{"usage"});
    return status;
}

// Parses the device directly, so the card tests that use it need no running service.
ChildDevice iphone(const QJsonObject &status)
{
    return ChildDevice::fromJson(iphoneJson(kIphone, status));
}

// Reads the numbered rows 0 to 5 in order and skips those without a label, giving texts such as
// "Games = < 15′". A card that shows no rows gives an empty list.
QStringList rows(QWidget *card)
{
    QStringList list;
    for (int i = 0; i < 6; ++i) {
        const QString label = labelText(card, QStringLiteral("iosUsage.row%1.label").arg(i));
        if (!label.isEmpty())
            list.append(label + QStringLiteral(" = ") + labelText(card, QStringLiteral("iosUsage.row%1.value").arg(i)));
    }
    return list;
}

} // namespace

class TestReportsIosCard : public QObject {
    Q_OBJECT
    ReportsFixture fx;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(fx.isValid());
    }

    void minutesTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // 75 minutes splits into 1 hour and 15 minutes. Below an hour the hour part is dropped and
        // the minutes stay unpadded, but after an hour they take two digits, so 125 becomes "2 h
        // 05 min".
        QTest::newRow("en hours") << "en" << 75 << "1 h 15 min";
        QTest::newRow("vi hours") << "vi" << 75 << "1 giờ 15 phút";
        QTest::newRow("en minutes only") << "en" << 5 << "5 min";
        QTest::newRow("vi minutes only") << "vi" << 5 << "5 phút";
        QTest::newRow("padded") << "de" << 125 << "2 h 05 min";
    }
    void minutesTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(formatIosMinutesIn(language, minutes), text);
    }

    void cardRows_data()
    {
        const QString today = formatIsoDate(QDate::currentDate());
        const QString about = historyText(QStringLiteral("about")) + QLatin1Char(' ');
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("none");
        // A group at 0 is shown as under 15 minutes, not left out, while g9 is dropped because the
        // status has no name for it.
        QTest::newRow("today, unknown group left out")
            << iosStatus(QJsonObject{{"day", today}, {"total", 75}, {"groups", QJsonObject{{"g1", 0}, {"g9", 30}}}})
            << QStringList{historyText("usageTotal") + " = " + about + formatIosMinutes(75), "Games = < 15′"} << false;
        QTest::newRow("yesterday")
            << iosStatus(QJsonObject{{"day", formatIsoDate(QDate::currentDate().addDays(-1))}, {"total", 75}}) << QStringList{} << true;
        // With the total and three groups all at 480 the whole report is discarded, total
        // included. In the next case 480 beside 465 is kept, so a high value alone is not enough
        // to reject it; that case has no total and so gets no total row.
        QTest::newRow("implausible groups")
            << iosStatus(QJsonObject{{"day", today}, {"total", 480}, {"groups", QJsonObject{{"g1", 480}, {"g2", 480}, {"g9", 480}}}})
            << QStringList{} << true;
        QTest::newRow("480 and 465 stay")
            << iosStatus(QJsonObject{{"day", today}, {"groups", QJsonObject{{"g1", 480}, {"g2", 465}}}})
            << QStringList{"Games = " + about + formatIosMinutes(480), "Social = " + about + formatIosMinutes(465)} << false;
    }
    void cardRows()
    {
        QFETCH(QJsonObject, status);
        QFETCH(QStringList, expected);
        QFETCH(bool, none);
        IosUsageCard card(iphone(status));
        QCOMPARE(rows(&card), expected);
        // The text for no data and the rows exclude each other, but the note is expected in both
        // cases.
        QCOMPARE(labelText(&card, QStringLiteral("iosUsage.none")).isEmpty(), !none);
        QCOMPARE(labelText(&card, QStringLiteral("iosUsage.note")), historyText(QStringLiteral("usageNote")));
    }

    void noCardWithoutTheUsageFeature()
    {
        // The report itself is valid and from today, so the missing feature is the sole reason for
        // the card to hide and to build no content.
        IosUsageCard card(iphone(iosStatus(QJsonObject{{"day", formatIsoDate(QDate::currentDate())}, {"total", 75}}, false)));
        QVERIFY(card.isHidden());
        QVERIFY(!card.findChild<QLabel *>(QStringLiteral("iosUsage.note")));
    }

    void shownOnTheIphoneDashboard()
    {
        const QJsonObject status = iosStatus(QJsonObject{{"day", formatIsoDate(QDate::currentDate())}, {"total", 30}});
        // The second iPhone has an empty status, which gives a device of the same kind without the
        // feature to switch to.
        QVERIFY(fx.start({iphoneJson(kIphone, status), iphoneJson(QStringLiteral("dev-iphone-2"), QJsonObject{})}));
        // Both registrations come before the home screen is created, so the dashboard and the card
        // are known when it builds its content.
        registerDeviceDashboard();
        registerIosUsageCard();
        openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
        fx.session().store().selectDevice(kIphone);
        Navigator navigator;
        navigator.resize(1200, 1400);
        auto *home = new HomeScreen(fx.session());
        navigator.push(home);
        navigator.show();
        // The content follows the selected device with some delay, so the card is awaited and
        // looked up again by name instead of being kept as a pointer. A total without groups gives
        // exactly one row.
        QVERIFY(waitFor([home] { return home->findChild<IosUsageCard *>(QStringLiteral("iosUsage")); }));
        QCOMPARE(rows(home->findChild<IosUsageCard *>(QStringLiteral("iosUsage"))).size(), 1);
        // An iPhone without the feature gets no card; a PC none either.
        fx.session().store().selectDevice(QStringLiteral("dev-iphone-2"));
        QVERIFY(waitFor([home] { return !home->findChild<IosUsageCard *>(QStringLiteral("iosUsage")); }));
        fx.session().store().selectDevice(QStringLiteral("dev-pc-minh"));
        // The card is already absent from the previous device, so there is no change to wait for.
        // The pause gives the home screen time to switch to the PC, where a wrongly added card
        // would show up.
        QTest::qWait(50);
        QVERIFY(!home->findChild<IosUsageCard *>(QStringLiteral("iosUsage")));
        fx.stop();
    }
};

QTEST_MAIN(TestReportsIosCard)
#include "tst_reports_ios_card.moc"
