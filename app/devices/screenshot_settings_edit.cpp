#include "app/devices/screenshot_settings_edit.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_widgets.h"
#include "app/kit/save_with_feedback.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"

#include <cmath>

ScreenshotSettingsEdit::ScreenshotSettingsEdit(const ChildDevice &device)
    : m_deviceId(device.id), m_working(device.policy.screenshots)
{
}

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

void ScreenshotSettingsEdit::setScreenshotRetention(double value)
{
    // std::lround rounds halves away from zero.
    m_working = ScreenshotSettings{m_working.enabled, m_working.intervalSec, int(std::lround(value))};
}

QCoro::Task<bool> ScreenshotSettingsEdit::saveScreenshotSettings(SignedInSession &session, QPointer<QWidget> context) const
{
    FamilyStore &state = session.store();
    const ChildDevice *device = findStateDevice(state, m_deviceId);
    if (!device)
        co_return false;
    DevicePolicy next = device->policy;
    next.screenshots = m_working;
    const bool saved = co_await saveWithFeedback(context, putDevicePolicy(session, m_deviceId, std::move(next)));
    co_return saved;
}
