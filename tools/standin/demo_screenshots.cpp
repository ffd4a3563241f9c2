/*
 * Fills the demo PC's screenshots with two seeded days and then adds live ones from a timer.
 * Seeding sets how pictures are made, adds the shots and copies their hours into the PC's
 * activity; live capture does the same for each new shot and then pushes it. That activity is
 * shared with the usage seeding, which writes an empty shots list, so the usage has to be seeded
 * first.
 */
#include "tools/standin/demo_screenshots.h"

#include "tools/standin/desktop_picture.h"

#include "tests/support/family/screenshot_player.h"
#include "tests/support/family/usage_player.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

// Five-minute shots from 08:00 to 12:00 and from 13:30 to 21:00, not past `until`.
void addDay(ScreenshotPlayer &shots, const QDate &day, const QDateTime &until, qint64 &nextId)
{
    // Both ends count: a whole day gives 49 shots before lunch and 91 after it, so yesterday takes
    // ids 1001 to 1140.
    for (const auto &[from, to] : {std::pair{QTime(8, 0), QTime(12, 0)}, std::pair{QTime(13, 30), QTime(21, 0)}}) {
        for (QDateTime at(day, from); at <= QDateTime(day, to) && at <= until; at = at.addSecs(300))
            shots.addShot(kPc, nextId++, at);
    }
}

// The hours with screenshots among the PC's days.
void listShotDays(ScreenshotPlayer &shots, UsagePlayer &usage)
{
    // The whole object is read, changed and written back, so the usage days kept beside the shots
    // survive.
    QJsonObject activity = usage.activity(kPc);
    QJsonArray stamps;
    for (const QString &stamp : shots.hourStamps(kPc))
        stamps.append(stamp);
    activity.insert(QStringLiteral("shots"), stamps);
    usage.setActivity(kPc, activity);
}

} // namespace

void seedDemoScreenshots(FamilyServiceDouble &service, ScreenshotPlayer &shots, UsagePlayer &usage, bool freshFamily,
                         QDateTime now)
{
    shots.setImageFormat(QSize(960, 540), "PNG");
    shots.setPicture(&paintDesktop);
    qint64 nextId = 1001;
    addDay(shots, now.date().addDays(-1), now, nextId);
    addDay(shots, now.date(), now, nextId);

    listShotDays(shots, usage);

    // Capture on in a fresh family only: a parent who switched it off
    // keeps it off across runs.
    QJsonObject pc = service.state().device(kPc);
    if (!freshFamily || pc.isEmpty())
        return;
    QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
    policy.insert(QStringLiteral("screenshots"), QJsonObject{{"enabled", true}, {"intervalSec", 300}, {"retentionDays", 7}});
    pc.insert(QStringLiteral("policy"), policy);
    service.state().setDevice(pc);
}

DemoScreenshotCapture::DemoScreenshotCapture(FamilyServiceDouble &service, ScreenshotPlayer &shots, UsagePlayer &usage,
                                             QDateTime last)
    : m_service(service), m_shots(shots), m_usage(usage), m_last(std::move(last))
{
    m_timer.setInterval(5000);
    // Called without an argument, tick() reads the clock afresh at each timeout.
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    m_timer.start();
    // After the double has removed them (its route answers first).
    connect(&service, &FamilyServiceDouble::requestReceived, this, [this](const FamilyRequest &request) {
        if (request.method == "DELETE" && request.path == QStringLiteral("/v1/devices/%1/screenshots").arg(kPc))
            QTimer::singleShot(0, this, [this] { listDays(); });
    });
}

void DemoScreenshotCapture::listDays()
{
    listShotDays(m_shots, m_usage);
}

bool DemoScreenshotCapture::tick(const QDateTime &now)
{
    const QJsonObject settings =
        m_service.state().device(kPc).value(QLatin1String("policy")).toObject().value(QLatin1String("screenshots")).toObject();
    // A missing interval reads as 300; zero or a negative one stops capture in the check below.
    const int interval = settings.value(QLatin1String("intervalSec")).toInt(300);
    if (!settings.value(QLatin1String("enabled")).toBool() || interval < 1 || m_last.secsTo(now) < interval)
        return false;
    // The next interval counts from this shot: with 300 seconds and a last shot at 10:00:00, a
    // tick at 10:04:58 does nothing, while one at 10:05:03 shoots and becomes the new start.
    m_last = now;
    // Ids after the seeded ones: the second it was taken.
    m_shots.addShot(kPc, now.toSecsSinceEpoch(), now);
    listDays();
    m_shots.pushShots(kPc);
    return true;
}
