#include "app/kit/minutes_sheet.h"

#include "app/kit/app_theme.h"
#include "app/kit/duration_picker.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

MinutesSheet::MinutesSheet(QString title, QWidget *parent) : Screen(parent), m_title(std::move(title))
{
    setObjectName(QStringLiteral("minutesSheet"));
    setPresentation(Presentation::sheet);
}

const QList<int> &MinutesSheet::amounts()
{
    static const QList<int> list{15, 30, 45, 60, 90, 120, 180, 240, 300, 360, 480};
    return list;
}

void MinutesSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(m_title, body());
    title->setObjectName(QStringLiteral("minutes.title"));
    setStyleRole(title, QStringLiteral("dialogTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto *grid = new QGridLayout;
    const QList<int> &all = amounts();
    for (int i = 0; i < all.size(); ++i) {
        const int minutes = all.at(i);
        auto *choice = new QPushButton(formatShortDuration(minutes), body());
        choice->setObjectName(QStringLiteral("minutes.%1").arg(minutes));
        connect(choice, &QPushButton::clicked, this, [this, minutes] { close(minutes); });
        grid->addWidget(choice, i / 4, i % 4);
    }
    auto *custom = new QPushButton(currentCatalogue().extraTimeOtherAmount(), body());
    custom->setObjectName(QStringLiteral("minutes.custom"));
    connect(custom, &QPushButton::clicked, this, [this] { startShown(this, pickCustom()); });
    grid->addWidget(custom, int(all.size()) / 4, int(all.size()) % 4);
    column->addLayout(grid);
}

QCoro::Task<> MinutesSheet::pickCustom()
{
    QPointer<MinutesSheet> self(this);
    const std::optional<int> picked = co_await pickTimeOfDay(this, 60);
    if (self && picked && !self->isFinished())
        self->close(*picked);
}

QCoro::Task<std::optional<int>> pickMinutesSheet(QWidget *context, QString title)
{
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    const QVariant result = co_await showModalSheet(context, new MinutesSheet(std::move(title)), options);
    if (result.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return result.toInt();
}
