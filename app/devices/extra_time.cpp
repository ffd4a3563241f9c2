#include "app/devices/extra_time.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/app_state_store.h"
#include "app/service/child_device.h"
#include "app/shell/formatting.h"
#include "app/shell/navigation_kit.h"
#include "app/shell/time_of_day_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

const QList<int> &extraTimeAmounts()
{
    static const QList<int> amounts{15, 30, 45, 60, 90, 120, 180, 240, 300, 360, 480};
    return amounts;
}

DevicePolicy grantExtraTimePolicy(const DevicePolicy &policy, int minutes, const QDateTime &now)
{
    const QString today = formatIsoDate(now.toLocalTime().date());
    const int earlier = policy.bonusDate == today ? policy.bonusMin : 0;
    const QDateTime base = isTemporarilyUnlocked(policy, now) ? *policy.unlockUntil : now;
    DevicePolicy next = policy;
    next.bonusMin = minutes + earlier;
    next.bonusDate = today;
    next.unlockUntil = base.addSecs(qint64(minutes) * 60);
    return next;
}

QCoro::Task<> grantExtraTime(AppStateStore &state, QString deviceId, int minutes)
{
    const ChildDevice *device = findStateDevice(state, deviceId);
    if (!device)
        co_return;
    DevicePolicy next = grantExtraTimePolicy(device->policy, minutes, QDateTime::currentDateTimeUtc());
    co_await putDevicePolicy(state, std::move(deviceId), std::move(next));
}

DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now)
{
    DevicePolicy next = policy;
    next.pauseEnd = now.toUTC();
    return next;
}

ExtraMinutesSheet::ExtraMinutesSheet(QString childName, QWidget *parent) : Screen(parent), m_childName(std::move(childName))
{
    setObjectName(QStringLiteral("extraMinutesSheet"));
    setPresentation(Presentation::sheet);
}

void ExtraMinutesSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(currentCatalogue().limitGiveExtraTimeToday(m_childName), body());
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15pt;"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto *grid = new QGridLayout;
    const QList<int> &amounts = extraTimeAmounts();
    for (int i = 0; i < amounts.size(); ++i) {
        const int minutes = amounts.at(i);
        auto *choice = new QPushButton(formatShortDuration(minutes), body());
        choice->setObjectName(QStringLiteral("extraTime.%1").arg(minutes));
        connect(choice, &QPushButton::clicked, this, [this, minutes] { close(minutes); });
        grid->addWidget(choice, i / 4, i % 4);
    }
    auto *custom = new QPushButton(currentCatalogue().extraTimeOtherAmount(), body());
    custom->setObjectName(QStringLiteral("extraTime.custom"));
    connect(custom, &QPushButton::clicked, this, [this] { QCoro::connect(pickCustomMinutes(), this, [] {}); });
    grid->addWidget(custom, int(amounts.size()) / 4, int(amounts.size()) % 4);
    column->addLayout(grid);
}

QCoro::Task<> ExtraMinutesSheet::pickCustomMinutes()
{
    QPointer<ExtraMinutesSheet> self(this);
    const std::optional<TimeOfDay> picked = co_await pickTimeOfDay(this, TimeOfDay{60});
    if (self && picked && !self->isFinished())
        self->close(picked->hour() * 60 + picked->minute());
}

QCoro::Task<std::optional<int>> promptExtraTime(QPointer<QWidget> context, QString childName)
{
    std::optional<int> minutes;
    if (!context)
        co_return minutes;
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    const QVariant result = co_await showModalSheet(context, new ExtraMinutesSheet(std::move(childName)), options);
    if (result.isValid())
        minutes = result.toInt();
    co_return minutes;
}
