#include "app/devices/device_rules_header.h"

#include "app/devices/device_presence.h"
#include "app/devices/device_rail.h"
#include "app/devices/device_widgets.h"
#include "app/devices/install_block_card.h"
#include "app/kit/app_theme.h"
#include "app/kit/device_rule_screens.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceRulesHeader::DeviceRulesHeader(FamilyStore &state, QString deviceId, QWidget *parent)
    : Component(parent), m_state(state), m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("deviceRulesHeader"));
    connect(&m_state, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        if (what.deviceList || what.clock || what.devices.contains(m_deviceId))
            scheduleRebuild();
    });
}

void DeviceRulesHeader::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    if (!device)
        return;
    column->addWidget(currentDeviceHeader(*device, {}, std::nullopt, body()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto *sync = new QLabel(presenceText(*device, now), body());
    sync->setObjectName(QStringLiteral("deviceHeader.sync"));
    sync->setTextFormat(Qt::PlainText);
    // Under the device line, level with the names.
    sync->setContentsMargins(48, 0, 0, 0);
    const bool online = isDeviceOnline(*device, now) && !isReportOnlyOnline(*device, now);
    setStyleRole(sync, online ? QStringLiteral("green caption") : QStringLiteral("muted caption"));
    column->addWidget(sync);
}

void registerDeviceRuleCards()
{
    setDeviceCard(deviceCards::header, [](SignedInSession &session, const QString &deviceId, QWidget *parent) -> QWidget * {
        return new DeviceRulesHeader(session.store(), deviceId, parent);
    });
    setDeviceCard(deviceCards::installBlock, [](SignedInSession &session, const QString &deviceId, QWidget *parent) -> QWidget * {
        const ChildDevice *device = findStateDevice(session.store(), deviceId);
        if (!device || device->platform == DevicePlatform::ios || device->platform == DevicePlatform::samsungTv)
            return nullptr;
        return new InstallBlockCard(session, *device, parent);
    });
}
