#pragma once

#include "app/kit/screen.h"

#include <functional>

class QCheckBox;

// The location screen's settings sheet: one switch, whether the parent may
// view the device's location. A change is handed to `save`; the switch
// then shows what `enabled` says.
class LocationSettingsSheet : public Screen {
    Q_OBJECT
public:
    LocationSettingsSheet(std::function<bool()> enabled, std::function<void(bool)> save, QWidget *parent = nullptr);

protected:
    void setupContent() override;
    void apply() override;

private:
    std::function<bool()> m_enabled;
    std::function<void(bool)> m_save;
    QCheckBox *m_switch = nullptr;
};
