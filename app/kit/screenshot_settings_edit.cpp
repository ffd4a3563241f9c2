#include "app/kit/screenshot_settings_edit.h"

#include <cmath>

const QList<int> &ScreenshotSettingsEdit::intervals()
{
    static const QList<int> seconds{60, 300, 600, 1800};
    return seconds;
}

void ScreenshotSettingsEdit::setScreenshotsEnabled(bool value)
{
    m_working = ScreenshotSettings{value, m_working.intervalSec, m_working.retentionDays};
}

void ScreenshotSettingsEdit::setScreenshotInterval(int seconds)
{
    m_working = ScreenshotSettings{m_working.enabled, seconds, m_working.retentionDays};
}

bool ScreenshotSettingsEdit::setScreenshotRetention(double value)
{
    // std::lround rounds halves away from zero.
    const int days = int(std::lround(value));
    if (days == m_working.retentionDays)
        return false;
    m_working = ScreenshotSettings{m_working.enabled, m_working.intervalSec, days};
    return true;
}

DevicePolicy ScreenshotSettingsEdit::appliedTo(const DevicePolicy &policy) const
{
    DevicePolicyChanges changes;
    changes.screenshots = m_working;
    return copyDevicePolicyWith(policy, changes);
}
