#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

class FamilyServiceDouble;
class ScreenshotPlayer;
class UsagePlayer;

// Screenshots of yesterday and of today up to `now` for the demo PC (one
// every five minutes in the waking hours, with a pause at lunch), small
// painted PNGs, its days listed among the days with screenshots; in a fresh
// family capture is switched on in its policy.
void seedDemoScreenshots(FamilyServiceDouble &service, ScreenshotPlayer &shots, UsagePlayer &usage, bool freshFamily,
                         QDateTime now = QDateTime::currentDateTime());

// The demo PC's child program while the stand-in runs: with capture on in
// its policy it takes a screenshot each interval the policy sets (the
// parent's settings take effect at once), lists its hour among the days
// and tells the family with a "shots" event. Deleting all its screenshots
// clears those days as well.
class DemoScreenshotCapture : public QObject {
public:
    DemoScreenshotCapture(FamilyServiceDouble &service, ScreenshotPlayer &shots, UsagePlayer &usage,
                          QDateTime last = QDateTime::currentDateTime());

    // Takes one when capture is on and the interval has passed since the
    // last one; true when it did.
    bool tick(const QDateTime &now = QDateTime::currentDateTime());

private:
    void listDays();

    FamilyServiceDouble &m_service;
    ScreenshotPlayer &m_shots;
    UsagePlayer &m_usage;
    QDateTime m_last;
    QTimer m_timer;
};
