#include "tests/support/family/family_service_double.h"
#include "tests/support/family/screenshot_player.h"
#include "tests/support/family/usage_player.h"
#include "tools/standin/demo_screenshots.h"
#include "tools/standin/desktop_picture.h"

#include <QDir>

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

    // The served pictures are the PC's desktop with the windows of the
    // hour's apps: a dark code editor in the morning, the block game in the
    // evening, the taskbar along the bottom.
    void picturesShowTheAppsOfTheHour()
    {
        FamilyServiceDouble service{QSslConfiguration()};
        ScreenshotPlayer shots(service);
        UsagePlayer usage(service);
        const QDateTime now(QDate(2026, 3, 2), QTime(20, 0));
        seedDemoScreenshots(service, shots, usage, true, now);
        const QDateTime morning(QDate(2026, 3, 2), QTime(9, 30));
        const QDateTime evening(QDate(2026, 3, 2), QTime(19, 0));
        const QImage atNine = QImage::fromData(shots.imageBytes(1001, morning));
        const QImage atSeven = QImage::fromData(shots.imageBytes(1002, evening));
        QCOMPARE(atNine.size(), QSize(960, 540));
        const QString dir = qEnvironmentVariable("TLM_SHOTS_DIR");
        if (!dir.isEmpty() && QDir().mkpath(dir)) {
            atNine.save(QDir(dir).filePath(QStringLiteral("demo-shot-9h.png")));
            atSeven.save(QDir(dir).filePath(QStringLiteral("demo-shot-19h.png")));
        }
        const QPoint middle(600, 300);
        QVERIFY(qGray(atNine.pixel(middle)) < 60);                     // the editor's dark page
        QVERIFY(QColor(atSeven.pixel(600, 440)).red() > QColor(atSeven.pixel(600, 440)).blue() + 40); // the game's ground
        QVERIFY(atSeven != paintDesktop(QSize(960, 540), morning));
        QVERIFY(qGray(atNine.pixel(480, 535)) < 60);                   // the taskbar
    }
};

QTEST_MAIN(TestDemoScreenshots)
#include "tst_demo_screenshots.moc"
