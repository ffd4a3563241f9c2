#include "app/devices/power_notify_sheet.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/l10n/user_text.h"
#include "app/kit/snack_bar.h"
#include "app/kit/app_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

PowerNotifySheet::PowerNotifySheet(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : Screen(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_givenPolicy(device.policy),
      m_desktop(isDesktopDevice(device)),
      m_powerOn(device.policy.notifyPowerOn), m_powerOff(device.policy.notifyPowerOff)
{
    setObjectName(QStringLiteral("powerNotifySheet"));
    m_title = device.name;
    if (!device.childName.trimmed().isEmpty())
        m_title += QStringLiteral(" · ") + device.childName.trimmed();
}

void PowerNotifySheet::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(QStringLiteral("⏻"), body());
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    setStyleRole(icon, QStringLiteral("iconBubble"));
    header->addWidget(icon);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(s.powerAlertsTitle(), body());
    setStyleRole(title, QStringLiteral("sheetTitleLarge"));
    titles->addWidget(title);
    auto *device = new QLabel(m_title, body());
    device->setObjectName(QStringLiteral("powerNotify.device"));
    titles->addWidget(device);
    header->addLayout(titles, 1);
    column->addLayout(header);

    auto row = [&](const QString &name, const QString &label, const QString &hint, bool value, bool on) {
        auto *box = new QCheckBox(label, body());
        box->setObjectName(name);
        box->setChecked(value);
        setStyleRole(box, QStringLiteral("semibold"));
        connect(box, &QCheckBox::toggled, this, [this, on](bool checked) {
            QCoro::connect(setPowerNotify(on ? std::optional<bool>(checked) : std::nullopt,
                                          on ? std::nullopt : std::optional<bool>(checked)),
                           this, [] {});
        });
        column->addWidget(box);
        auto *explain = new QLabel(hint, body());
        explain->setWordWrap(true);
        setStyleRole(explain, QStringLiteral("muted indented"));
        column->addWidget(explain);
    };
    row(QStringLiteral("powerNotify.on"), s.powerAlertWhenOn(), s.powerAlertOnHint(), m_powerOn, true);
    row(QStringLiteral("powerNotify.off"), s.powerAlertWhenOff(), s.powerAlertOffHint(), m_powerOff, false);
    auto *note = new QLabel(QStringLiteral("ⓘ ") + (m_desktop ? s.devicePowerOffRule() : s.devicePowerAlertNeedsNewApp()),
                            body());
    note->setObjectName(QStringLiteral("powerNotify.note"));
    note->setWordWrap(true);
    setStyleRole(note, QStringLiteral("muted"));
    column->addWidget(note);
    column->addStretch(1);
}

QCoro::Task<> PowerNotifySheet::setPowerNotify(std::optional<bool> powerOn, std::optional<bool> powerOff)
{
    const bool shownOn = m_powerOn;
    const bool shownOff = m_powerOff;
    m_powerOn = powerOn.value_or(m_powerOn);
    m_powerOff = powerOff.value_or(m_powerOff);
    scheduleRebuild();
    // The newest copy in the store, else the rules the sheet was given.
    const ChildDevice *held = findStateDevice(m_state, m_deviceId);
    DevicePolicy next = held ? held->policy : m_givenPolicy;
    next.notifyPowerOn = m_powerOn;
    next.notifyPowerOff = m_powerOff;
    QPointer<PowerNotifySheet> self(this);
    try {
        co_await putDevicePolicy(m_session, m_deviceId, std::move(next));
    } catch (const ServiceFailure &error) {
        if (!self)
            co_return;
        self->m_powerOn = shownOn;
        self->m_powerOff = shownOff;
        self->rebuild();
        showSnackBar(self->window(), userText(error));
    }
}
