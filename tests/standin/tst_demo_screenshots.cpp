#include "tests/support/family/family_service_double.h"
#include "tests/support/family/screenshot_player.h"
#include "tests/support/family/usage_player.h"
#include "tools/standin/demo_screenshots.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QTest>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");
}

// The demo PC's capture follows the screenshot settings of its policy.
class TestDemoScreenshots : public QObject {
    Q_OBJECT

    void setCapture(FamilyServiceDouble &service, bool on, int interval)
    {
        QJsonObject pc = service.state().device(kPc);
        QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
        policy.insert(QStringLiteral("screenshots"), QJsonObject{{"enabled", on}, {"intervalSec", interval}, {"retentionDays", 7}});
        pc.insert(QStringLiteral("policy"), policy);
        service.state().setDevice(pc);
    }

private Q_SLOTS:
    void takesOneEachIntervalWhileOn()
    {
        FamilyServiceDouble service{QSslConfiguration()};
        ScreenshotPlayer shots(service);
        UsagePlayer usage(service);
        const QDateTime start(QDate(2026, 3, 2), QTime(9, 0));
        DemoScreenshotCapture capture(service, shots, usage, start);
        setCapture(service, true, 60);
        QVERIFY(!capture.tick(start.addSecs(59)));
        QVERIFY(capture.tick(start.addSecs(60)));
        QCOMPARE(shots.hourStamps(kPc).size(), 1);
        QCOMPARE(usage.activity(kPc).value("shots").toArray().size(), 1);
        // A longer interval set by the parent counts from the last one.
        setCapture(service, true, 600);
        QVERIFY(!capture.tick(start.addSecs(60 + 599)));
        QVERIFY(capture.tick(start.addSecs(60 + 600)));
        // Off: none, however long it has been.
        setCapture(service, false, 60);
        QVERIFY(!capture.tick(start.addSecs(7200)));
    }
};

QTEST_MAIN(TestDemoScreenshots)
#include "tst_demo_screenshots.moc"
