#pragma once

#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class FamilyStore;
class SignedInSession;
struct ChildDevice;

// The working copy that the screenshot settings screen edits: taken from
// the device's rules once, replaced by each edit, saved with the rules.
class ScreenshotSettingsEdit {
public:
    explicit ScreenshotSettingsEdit(const ChildDevice &device);

    const ScreenshotSettings &working() const { return m_working; }
    // The intervals the screen offers, in seconds.
    static const QList<int> &intervals();

    void setScreenshotsEnabled(bool value);
    void setScreenshotInterval(int seconds);
    // The slider's value (1 to 7 days), rounded to the nearest day.
    void setScreenshotRetention(double value);

    // Saves the device's rules with the working copy and tells the parent
    // how it went; true when saved.
    QCoro::Task<bool> saveScreenshotSettings(SignedInSession &session, QPointer<QWidget> context) const;

private:
    QString m_deviceId;
    ScreenshotSettings m_working;
};
