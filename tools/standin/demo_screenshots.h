#pragma once

#include <QDateTime>

class FamilyServiceDouble;
class ScreenshotPlayer;
class UsagePlayer;

// Screenshots of yesterday and of today up to `now` for the demo PC (one
// every five minutes in the waking hours, with a pause at lunch), small
// painted PNGs, its days listed among the days with screenshots; in a fresh
// family capture is switched on in its policy.
void seedDemoScreenshots(FamilyServiceDouble &service, ScreenshotPlayer &shots, UsagePlayer &usage, bool freshFamily,
                         QDateTime now = QDateTime::currentDateTime());
