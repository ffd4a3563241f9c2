#include "app/devices/extra_time.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/shown_task.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/rules/child_request_answer.h"
#include "app/kit/time_of_day_picker.h"
#include "app/kit/app_theme.h"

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

QCoro::Task<> grantExtraTimeTo(SignedInSession &session, QString deviceId, int minutes)
{
    FamilyStore &state = session.store();
    const ChildDevice *device = findStateDevice(state, deviceId);
    if (!device)
        co_return;
    co_await grantExtraTime(session, *device, minutes);
}

DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now)
{
    DevicePolicy next = policy;
    next.pauseEnd = now.toUTC();
    return next;
}

ExtraTimeSheet::ExtraTimeSheet(QString childName, QWidget *parent) : Screen(parent), m_childName(std::move(childName))
{
    setObjectName(QStringLiteral("extraTimeSheet"));
    setPresentation(Presentation::sheet);
}

void ExtraTimeSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(currentCatalogue().limitGiveExtraTimeToday(m_childName), body());
    setStyleRole(title, QStringLiteral("dialogTitle"));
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
    connect(custom, &QPushButton::clicked, this, [this] { startShown(this, pickCustomMinutes()); });
    grid->addWidget(custom, int(amounts.size()) / 4, int(amounts.size()) % 4);
    column->addLayout(grid);
}

QCoro::Task<> ExtraTimeSheet::pickCustomMinutes()
{
    QPointer<ExtraTimeSheet> self(this);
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
    const QVariant result = co_await showModalSheet(context, new ExtraTimeSheet(std::move(childName)), options);
    if (result.isValid())
        minutes = result.toInt();
    co_return minutes;
}
