#pragma once

#include "app/kit/screen.h"
#include "app/kit/screenshot_settings_edit.h"
#include "app/service/child_device.h"

#include <QCoro/QCoroTask>
#include <QList>

class BusyActionButton;
class QAbstractButton;
class QLabel;
class QRadioButton;
class QSlider;
class SignedInSession;

// Screenshot capture of one device: on or off, the interval, how many days
// the service keeps them, saved with the save action into the device's
// policy as the app state holds it then (what another parent changed in
// the meantime stays); and deleting every screenshot of the device after a
// question. Names: "screenshotSettings", "screenshotSettings.save",
// "screenshotSettings.enabled", "screenshotSettings.interval.<seconds>",
// "screenshotSettings.retention", "screenshotSettings.retention.value",
// "screenshotSettings.retention.line", "screenshotSettings.deleteAll".
class ScreenshotSettingsScreen : public Screen {
    Q_OBJECT
public:
    ScreenshotSettingsScreen(SignedInSession &session, ChildDevice device, QWidget *parent = nullptr);

    const ScreenshotSettings &working() const { return m_edit.working(); }

protected:
    void setupContent() override;
    void apply() override;

private:
    QCoro::Task<> save();
    QCoro::Task<> deleteAll();

    SignedInSession &m_session;
    ChildDevice m_device;
    ScreenshotSettingsEdit m_edit;
    bool m_deleting = false;

    BusyActionButton *m_save = nullptr;
    QAbstractButton *m_enabled = nullptr;
    QList<QRadioButton *> m_choices;
    QSlider *m_retention = nullptr;
    QLabel *m_retentionValue = nullptr;
    QLabel *m_retentionLine = nullptr;
};

// Registers the screen as the device screens' "screenshotSettings" editor.
void registerScreenshotScreens();
