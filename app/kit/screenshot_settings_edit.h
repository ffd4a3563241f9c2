#pragma once

#include "app/service/device_policy.h"

#include <QList>

// The working copy that the screenshot settings screen edits: taken from
// the device's rules once, replaced by each edit, put into the newest
// rules when saved.
class ScreenshotSettingsEdit {
public:
    explicit ScreenshotSettingsEdit(const ScreenshotSettings &start) : m_working(start) {}

    const ScreenshotSettings &working() const { return m_working; }
    // The intervals the screen offers, in seconds.
    static const QList<int> &intervals();

    void setScreenshotsEnabled(bool value);
    void setScreenshotInterval(int seconds);
    // The slider's value (1 to 7 days), rounded to the nearest day; false
    // when that is the day already kept.
    bool setScreenshotRetention(double value);

    // `policy` with the working copy as its screenshot settings, the rest
    // as it is (what another parent changed meanwhile stays).
    DevicePolicy appliedTo(const DevicePolicy &policy) const;

private:
    ScreenshotSettings m_working;
};
