/*
 * Edits a number of minutes through buttons, preset chips and a picker opened from the value. Each
 * of these ends in change(), which stores the clamped value, redraws and reports it. setMinutes()
 * does the same without the report, so code can set a value without hearing its own change back.
 * refresh() finds the child widgets by object name, so the names given in the constructor are part
 * of how the editor works.
 */
#include "app/devices/limit_minutes_editor.h"

#include "app/kit/app_theme.h"
#include "app/kit/duration_picker.h"
#include "app/kit/flow_layout.h"
#include "app/kit/shown_task.h"
#include "app/devices/weekly_limits.h"
#include "app/l10n/current_catalogue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

LimitMinutesEditor::LimitMinutesEditor(int minutes, std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent), m_minutes(clampLimitMinutes(minutes)), m_onChanged(std::move(onChanged))
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *minus = new QPushButton(QStringLiteral("−"), this);
    minus->setObjectName(QStringLiteral("limitMinutes.minus"));
    minus->setToolTip(s.limitMinus15Minutes());
    minus->setFixedSize(56, 56);
    auto *value = new QLabel(this);
    value->setObjectName(QStringLiteral("limitMinutes.value"));
    value->setAlignment(Qt::AlignCenter);
    value->setFont(appFont(TextStyle::limitValue, value->font()));
    value->setCursor(Qt::PointingHandCursor);
    value->setToolTip(s.limitTapToTypeTime());
    // A QLabel has no clicked signal, so the tap is caught in eventFilter().
    value->installEventFilter(this);
    auto *plus = new QPushButton(QStringLiteral("+"), this);
    plus->setObjectName(QStringLiteral("limitMinutes.plus"));
    plus->setToolTip(s.limitPlus15Minutes());
    plus->setFixedSize(56, 56);
    top->addWidget(minus);
    top->addWidget(value, 1);
    top->addWidget(plus);
    column->addLayout(top);
    // The preset chips wrap onto more lines where a row has no room for
    // them (long duration texts, narrow sheets).
    auto *chipBox = new QWidget(this);
    auto *chips = new FlowLayout(chipBox, 8);
    for (int preset : limitMinutesPresets()) {
        auto *chip = new QPushButton(limitMinutesText(preset), chipBox);
        chip->setObjectName(QStringLiteral("limitMinutes.preset%1").arg(preset));
        chip->setCheckable(true);
        setStyleRole(chip, QStringLiteral("chip"));
        // A click toggles a checkable button by itself, so a tap on the chip of the current value
        // would uncheck it. change() ends in refresh(), which sets the mark again from the value.
        connect(chip, &QPushButton::clicked, this, [this, preset] { change(preset); });
        chips->addWidget(chip);
    }
    column->addWidget(chipBox);
    connect(minus, &QPushButton::clicked, this, [this] { change(stepLimitMinutes(m_minutes, -1)); });
    connect(plus, &QPushButton::clicked, this, [this] { change(stepLimitMinutes(m_minutes, 1)); });
    // Has to come last: refresh() uses the children it looks up without a null check.
    refresh();
}

bool LimitMinutesEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("limitMinutes.value")) {
        startShown(this, pickValue());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> LimitMinutesEditor::pickValue()
{
    // The editor can be closed while the picker is open, so it is checked before the answer is
    // used.
    QPointer<LimitMinutesEditor> self(this);
    const std::optional<int> picked = co_await pickStepperMinutes(this, m_minutes);
    // Tests whether there is an answer and not its value, so a picked 0 counts as a choice.
    if (self && picked)
        self->change(*picked);
}

void LimitMinutesEditor::setMinutes(int minutes)
{
    m_minutes = clampLimitMinutes(minutes);
    refresh();
}

void LimitMinutesEditor::change(int minutes)
{
    setMinutes(minutes);
    // Reports the stored value and not the argument, so the listener gets what the editor shows
    // after clamping.
    if (m_onChanged)
        m_onChanged(m_minutes);
}

void LimitMinutesEditor::refresh()
{
    findChild<QLabel *>(QStringLiteral("limitMinutes.value"))->setText(limitMinutesText(m_minutes));
    // The buttons go dead at the ends of the range: minus at 0, plus at the maximum.
    findChild<QPushButton *>(QStringLiteral("limitMinutes.minus"))->setEnabled(m_minutes > 0);
    findChild<QPushButton *>(QStringLiteral("limitMinutes.plus"))->setEnabled(m_minutes < kLimitMinutesMax);
    // A value that matches no preset leaves all the chips unchecked.
    for (int preset : limitMinutesPresets())
        findChild<QPushButton *>(QStringLiteral("limitMinutes.preset%1").arg(preset))->setChecked(preset == m_minutes);
}
