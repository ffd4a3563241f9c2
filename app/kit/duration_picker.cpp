/*
 * Lets the user pick a duration with two combo boxes and hands it back as total minutes. Each box
 * writes straight into m_hours or m_minutes and calls refresh(), while apply() derives the confirm
 * button's state from both. The two coroutines wrap the dialog, the second adding the start value
 * and the limits of a stepper.
 */
#include "app/kit/duration_picker.h"

#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/l10n/current_catalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Minutes are rounded down to a step of five, as the box has no other entries: 127 opens at 2 h 5
// min. Adding 60 before the second remainder keeps a negative input from giving a negative index.
DurationPickerDialog::DurationPickerDialog(int initialMinutes, QWidget *parent)
    : Screen(parent)
    , m_hours(std::clamp(initialMinutes / 60, 0, 23))
    , m_minutes((((initialMinutes % 60) + 60) % 60) / 5 * 5)
{
    setObjectName(QStringLiteral("durationPicker"));
}

void DurationPickerDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    m_confirm = filledButton(texts.commonSave(), QStringLiteral("okButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_hours * 60 + m_minutes != 0)
            close(m_hours * 60 + m_minutes);
    });
    QVBoxLayout *column = buildDialogLayout(body(), texts.rulesChooseDuration(), {cancel, m_confirm});
    auto *row = new QHBoxLayout;
    auto addField = [&](const QString &name, int count, int step, int *target, const QString &unit) {
        auto *field = new QComboBox(body());
        field->setObjectName(name);
        for (int i = 0; i < count; ++i)
            field->addItem(QString::number(i * step), i * step);
        // Entries are multiples of step, so the index is the value divided by it: 35 minutes is
        // entry 7. This must come before the connection below, because filling an empty box
        // selects its first entry, and the handler would overwrite the target with 0.
        field->setCurrentIndex(*target / step);
        connect(field, &QComboBox::currentIndexChanged, this, [this, field, target](int) {
            *target = field->currentData().toInt();
            refresh();
        });
        row->addWidget(field);
        row->addWidget(new QLabel(unit, body()));
    };
    addField(QStringLiteral("hoursField"), 24, 1, &m_hours, texts.commonHoursAbbrev());
    row->addSpacing(12);
    addField(QStringLiteral("minutesField"), 12, 5, &m_minutes, texts.commonMinutesUnit());
    row->addStretch(1);
    column->addLayout(row);
}

void DurationPickerDialog::apply()
{
    m_confirm->setEnabled(m_hours * 60 + m_minutes != 0);
}

QCoro::Task<std::optional<int>> pickTimeOfDay(QWidget *context, int initialMinutes)
{
    const QVariant result = co_await showAppDialog(context, new DurationPickerDialog(initialMinutes));
    // A confirmed dialog closes with an int; any other type, including no value, means nothing was
    // picked.
    if (result.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return result.toInt();
}

// A full day, 1440, does not fit the hours box, which ends at 23, and 0 would open with the
// confirm button disabled; both get a usable start instead.
int stepperPickerStart(int value)
{
    if (value > 1439)
        return 120;
    if (value <= 0)
        return 60;
    return value;
}

QCoro::Task<std::optional<int>> pickStepperMinutes(QWidget *context, int value)
{
    std::optional<int> picked = co_await pickTimeOfDay(context, stepperPickerStart(value));
    if (picked)
        picked = std::clamp(*picked, 0, 1440);
    co_return picked;
}
