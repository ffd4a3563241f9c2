#include "app/reports/location_settings_sheet.h"

#include "app/kit/app_theme.h"
#include "app/kit/location_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

LocationSettingsSheet::LocationSettingsSheet(std::function<bool()> enabled, std::function<void(bool)> save, QWidget *parent)
    : Screen(parent)
    , m_enabled(std::move(enabled))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("locationSettingsSheet"));
    setPresentation(Presentation::sheet);
}

void LocationSettingsSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(6);
    m_switch = new QCheckBox(locationText(QStringLiteral("enabled")), body());
    m_switch->setObjectName(QStringLiteral("locationEnabledSwitch"));
    setStyleRole(m_switch, QStringLiteral("semibold"));
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        if (m_save)
            m_save(on);
        apply();
    });
    column->addWidget(m_switch);
    auto *explain = new QLabel(locationText(QStringLiteral("enabledSub")), body());
    explain->setObjectName(QStringLiteral("locationEnabledSub"));
    explain->setWordWrap(true);
    setStyleRole(explain, QStringLiteral("muted indented"));
    column->addWidget(explain);
    column->addStretch(1);
}

void LocationSettingsSheet::apply()
{
    if (!m_switch)
        return;
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(m_enabled && m_enabled());
}
