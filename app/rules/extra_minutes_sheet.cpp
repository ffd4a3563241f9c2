#include "app/rules/extra_minutes_sheet.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExtraMinutesSheet::ExtraMinutesSheet(QString title, QWidget *parent)
    : Screen(parent), m_title(std::move(title))
{
    setObjectName(QStringLiteral("extraMinutesSheet"));
    setPresentation(Presentation::sheet);
}

const QList<int> &ExtraMinutesSheet::amounts()
{
    static const QList<int> list{15, 30, 45, 60, 90, 120};
    return list;
}

void ExtraMinutesSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    auto *title = new QLabel(m_title, body());
    title->setFont(currentTheme().heading3);
    title->setWordWrap(true);
    column->addWidget(title);
    for (int minutes : amounts()) {
        auto *choice = new QPushButton(formatShortDuration(minutes), body());
        choice->setObjectName(QStringLiteral("minutes:%1").arg(minutes));
        connect(choice, &QPushButton::clicked, this, [this, minutes] { close(minutes); });
        column->addWidget(choice);
    }
}

QCoro::Task<std::optional<int>> pickExtraMinutes(QWidget *context, QString title)
{
    SheetOptions options;
    options.scrollControlled = true;
    const QVariant result = co_await showModalSheet(context, new ExtraMinutesSheet(std::move(title)), options);
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toInt();
}
