#include "app/kit/time_of_day_picker.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TimeOfDayDialog::TimeOfDayDialog(TimeOfDay initial, QWidget *parent)
    : Screen(parent)
    , m_hour(initial.minutes / 60)
    , m_minute(initial.minutes % 60)
{
    setObjectName(QStringLiteral("timeOfDayDialog"));
}

void TimeOfDayDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *ok = filledButton(texts.commonSet(), QStringLiteral("okButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(ok, &QPushButton::clicked, this, [this] { close(m_hour * 60 + m_minute); });
    QVBoxLayout *column = buildDialogLayout(body(), texts.commonTime(), {cancel, ok});

    const QFont large = appFont(TextStyle::clock, currentTheme().heading1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto makeField = [&](const QString &name, int max, int value, int *target) {
        auto *field = new QSpinBox(body());
        field->setObjectName(name);
        field->setRange(0, max);
        field->setWrapping(true);
        field->setValue(value);
        field->setFont(large);
        field->setAlignment(Qt::AlignCenter);
        field->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        field->setMinimumWidth(110);
        connect(field, &QSpinBox::valueChanged, this, [target](int v) { *target = v; });
        // Two digits, as clocks show them.
        field->setDisplayIntegerBase(10);
        field->setSpecialValueText(QString());
        return field;
    };
    row->addWidget(makeField(QStringLiteral("hourField"), 23, m_hour, &m_hour));
    auto *colon = new QLabel(QStringLiteral(":"), body());
    colon->setFont(large);
    row->addWidget(colon);
    row->addWidget(makeField(QStringLiteral("minuteField"), 59, m_minute, &m_minute));
    row->addStretch(1);
    column->addLayout(row);
}

QCoro::Task<std::optional<TimeOfDay>> pickClockTime(QWidget *context, TimeOfDay time)
{
    const QVariant result = co_await showAppDialog(context, new TimeOfDayDialog(time));
    if (result.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return TimeOfDay{result.toInt()};
}
