/*
 * Lets the user set a time on a dial or in two number fields and hands it back as minutes since
 * midnight. The hour and minute members are the one state behind the controls: a change on the
 * dial or in a field is written there first, and showTime then copies it to the dial, the readout
 * and the fields. Confirming joins the two numbers into one int and closes the dialog with it.
 * pickClockTime wraps this in a coroutine that yields the time, or nothing.
 */
#include "app/kit/time_of_day_picker.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/clock_dial.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Splits the minutes into the pair the controls edit: 150 becomes hour 2 and minute 30. The start
// time should lie from 0 to 1439, so that the hour fits the field's range of 0 to 23.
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
    // Closes with an int, the type pickClockTime looks for: hour 14 and minute 5 give 845. Cancel
    // closes without a value.
    connect(ok, &QPushButton::clicked, this, [this] { close(m_hour * 60 + m_minute); });
    QVBoxLayout *column = buildDialogLayout(body(), texts.commonTime(), {cancel, ok});

    const QFont large = appFont(TextStyle::clock, currentTheme().heading1);

    // The dial first: the hour and minute it sets stand above it as two
    // buttons that choose what the dial picks.
    auto *dialPanel = new QWidget(body());
    dialPanel->setObjectName(QStringLiteral("dialPanel"));
    auto *dialColumn = new QVBoxLayout(dialPanel);
    dialColumn->setContentsMargins(0, 0, 0, 0);
    auto *readout = new QHBoxLayout;
    readout->addStretch(1);
    auto makeReadout = [&](const QString &name) {
        auto *button = new QPushButton(dialPanel);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setFont(large);
        setStyleRole(button, QStringLiteral("chip"));
        readout->addWidget(button);
        return button;
    };
    QPushButton *hourButton = makeReadout(QStringLiteral("dialHourButton"));
    auto *dialColon = new QLabel(QStringLiteral(":"), dialPanel);
    dialColon->setFont(large);
    readout->addWidget(dialColon);
    QPushButton *minuteButton = makeReadout(QStringLiteral("dialMinuteButton"));
    readout->addStretch(1);
    dialColumn->addLayout(readout);
    auto *dial = new ClockDial(dialPanel);
    dial->setTime(m_hour, m_minute);
    dialColumn->addWidget(dial, 0, Qt::AlignHCenter);
    column->addWidget(dialPanel);

    auto *keyboard = new QWidget(body());
    keyboard->setObjectName(QStringLiteral("keyboardPanel"));
    auto *row = new QHBoxLayout(keyboard);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The target points into the dialog, and the connection has the dialog as its context, so it
    // ends when the dialog does. The start value is set before connecting and so writes nothing
    // back. Wrapping steps from the maximum to 0 without a carry: 59 minutes go to 0 and the hour
    // stays.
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
    QSpinBox *hourField = makeField(QStringLiteral("hourField"), 23, m_hour, &m_hour);
    // Adding the field to this layout moves it from body() to the keyboard panel, so it is hidden
    // and shown with that panel.
    row->addWidget(hourField);
    auto *colon = new QLabel(QStringLiteral(":"), keyboard);
    colon->setFont(large);
    row->addWidget(colon);
    QSpinBox *minuteField = makeField(QStringLiteral("minuteField"), 59, m_minute, &m_minute);
    row->addWidget(minuteField);
    row->addStretch(1);
    column->addWidget(keyboard);
    // The mode switch starts unchecked and sends no toggled signal for that, so the first state
    // has to be set by hand.
    keyboard->hide();

    // The switch between the dial and typing the time.
    auto *modeSwitch = new QToolButton(body());
    modeSwitch->setObjectName(QStringLiteral("timeEntryModeButton"));
    modeSwitch->setText(QStringLiteral("⌨"));
    modeSwitch->setCheckable(true);
    column->addWidget(modeSwitch, 0, Qt::AlignLeading);
    connect(modeSwitch, &QToolButton::toggled, this, [dialPanel, keyboard, modeSwitch](bool typing) {
        dialPanel->setVisible(!typing);
        keyboard->setVisible(typing);
        modeSwitch->setText(typing ? QStringLiteral("🕘") : QStringLiteral("⌨"));
    });

    // Dial, readout and fields show one time.
    auto showTime = [this, dial, hourButton, minuteButton, hourField, minuteField] {
        dial->setTime(m_hour, m_minute);
        hourButton->setText(QStringLiteral("%1").arg(m_hour, 2, 10, QLatin1Char('0')));
        minuteButton->setText(QStringLiteral("%1").arg(m_minute, 2, 10, QLatin1Char('0')));
        // A field's valueChanged leads back to showTime, so both fields are silenced while they
        // are set. Otherwise a change on the dial would run showTime again from inside itself.
        const QSignalBlocker hourBlock(hourField);
        const QSignalBlocker minuteBlock(minuteField);
        hourField->setValue(m_hour);
        minuteField->setValue(m_minute);
    };
    auto chooseMode = [dial, hourButton, minuteButton](ClockDial::Mode mode) {
        dial->setMode(mode);
        // A click flips a checkable button, even one that was already down. Setting both states
        // here keeps just the button of the current mode checked.
        hourButton->setChecked(mode == ClockDial::Mode::hours);
        minuteButton->setChecked(mode == ClockDial::Mode::minutes);
    };
    connect(dial, &ClockDial::hourChanged, this, [this, showTime](int hour) {
        m_hour = hour;
        showTime();
    });
    connect(dial, &ClockDial::minuteChanged, this, [this, showTime](int minute) {
        m_minute = minute;
        showTime();
    });
    // hourChanged only stores the hour; it is hourPicked that moves the dial on to the minutes.
    connect(dial, &ClockDial::hourPicked, this, [chooseMode] { chooseMode(ClockDial::Mode::minutes); });
    connect(hourButton, &QPushButton::clicked, this, [chooseMode] { chooseMode(ClockDial::Mode::hours); });
    connect(minuteButton, &QPushButton::clicked, this, [chooseMode] { chooseMode(ClockDial::Mode::minutes); });
    // These connections must come after the ones made in makeField. Qt runs slots in the order
    // they were connected, so the member already holds the new number when showTime reads it.
    connect(hourField, &QSpinBox::valueChanged, this, showTime);
    connect(minuteField, &QSpinBox::valueChanged, this, showTime);
    chooseMode(ClockDial::Mode::hours);
    // The readout buttons have no text until this first call.
    showTime();
}

QCoro::Task<std::optional<TimeOfDay>> pickClockTime(QWidget *context, TimeOfDay time)
{
    const QVariant result = co_await showAppDialog(context, new TimeOfDayDialog(time));
    // The type is tested and not the value, because midnight is a valid answer and arrives as 0.
    if (result.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return TimeOfDay{result.toInt()};
}
