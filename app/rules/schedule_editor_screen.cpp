#include "app/rules/schedule_editor_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/section_header.h"
#include "app/kit/shown_task.h"
#include "app/kit/time_of_day_picker.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/chip_flow.h"
#include "app/rules/weekday_labels.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

QString scheduleActionLabel(ScheduleAction action)
{
    const S &s = currentCatalogue();
    switch (action) {
    case ScheduleAction::noInternet:
        return s.rulesBlockInternet();
    case ScheduleAction::noGames:
        return s.quickBlockGames();
    case ScheduleAction::lock:
        break;
    }
    return s.scheduleActionLock();
}

QString scheduleActionIcon(ScheduleAction action)
{
    switch (action) {
    case ScheduleAction::noInternet:
        return QStringLiteral("🚫");
    case ScheduleAction::noGames:
        return QStringLiteral("🎮");
    case ScheduleAction::lock:
        break;
    }
    return QStringLiteral("🔒");
}

ScheduleEditorScreen::ScheduleEditorScreen(std::optional<Schedule> item, bool isNew, std::function<qint64()> nowMs,
                                           QWidget *parent)
    : Screen(parent), m_item(std::move(item)), m_isNew(isNew || !m_item), m_nowMs(std::move(nowMs))
{
    setObjectName(QStringLiteral("scheduleEditor"));
    if (!m_nowMs)
        m_nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_pickTime = [](QWidget *context, TimeOfDay time) { return pickClockTime(context, time); };
    if (m_item) {
        m_name = m_item->label;
        m_action = m_item->action;
        m_start = m_item->start;
        m_end = m_item->end;
        m_days = m_item->days;
    } else {
        m_name = currentCatalogue().scheduleBedtime();
    }
}

void ScheduleEditorScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new ScreenTopBar(this, m_isNew ? s.scheduleNew() : s.scheduleEdit(), body());
    m_save = new QPushButton(s.commonSave(), bar);
    m_save->setObjectName(QStringLiteral("scheduleEditor.save"));
    setStyleRole(m_save, QStringLiteral("text"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    bar->layout()->addWidget(m_save);
    outer->addWidget(bar);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(20, 8, 20, 20);
    outer->addLayout(column);
    auto *nameLabel = new QLabel(s.commonName(), body());
    column->addWidget(nameLabel);
    m_nameField = new QLineEdit(m_name, body());
    m_nameField->setObjectName(QStringLiteral("scheduleEditor.name"));
    column->addWidget(m_nameField);
    auto *suggestions = new ChipFlow(QStringLiteral("scheduleEditor.suggest."), false, 6, body());
    suggestions->setChipRole(QStringLiteral("suggestion"));
    const QStringList names = {s.scheduleBedtime(), s.schedulePresetHomework(), s.scheduleDowntime(), s.scheduleMealtime()};
    QList<ChipFlow::Chip> chips;
    for (int i = 0; i < names.size(); ++i)
        chips.append({QString::number(i), names.at(i)});
    suggestions->setChips(chips);
    connect(suggestions, &ChipFlow::chipClicked, this,
            [this, names](const QString &key) { m_nameField->setText(names.value(key.toInt())); });
    column->addWidget(suggestions);

    column->addWidget(new SectionHeader(s.scheduleActionLabel(), body()));
    // A segmented control: a row of exclusive checkable buttons.
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto *group = new QButtonGroup(body());
    group->setExclusive(true);
    for (const ScheduleAction action : {ScheduleAction::lock, ScheduleAction::noInternet, ScheduleAction::noGames}) {
        auto *button = new QPushButton(scheduleActionIcon(action) + QLatin1Char(' ') + scheduleActionLabel(action), body());
        button->setObjectName(QStringLiteral("scheduleEditor.action.") + QString(enumName(action)));
        button->setCheckable(true);
        setStyleRole(button, QStringLiteral("pill"));
        // One height for the three, whatever their icons' fonts ask.
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        group->addButton(button);
        connect(button, &QPushButton::clicked, this, [this, action] {
            m_action = action;
            refresh();
        });
        m_actionButtons.insert(int(action), button);
        segments->addWidget(button);
    }
    column->addLayout(segments);

    column->addWidget(new SectionHeader(s.commonTime(), body()));
    auto *times = new QHBoxLayout;
    m_startButton = new QPushButton(body());
    m_startButton->setObjectName(QStringLiteral("scheduleEditor.start"));
    setStyleRole(m_startButton, QStringLiteral("outlined"));
    connect(m_startButton, &QPushButton::clicked, this, [this] { startShown(this, pickTime(true)); });
    times->addWidget(m_startButton);
    m_endButton = new QPushButton(body());
    m_endButton->setObjectName(QStringLiteral("scheduleEditor.end"));
    setStyleRole(m_endButton, QStringLiteral("outlined"));
    connect(m_endButton, &QPushButton::clicked, this, [this] { startShown(this, pickTime(false)); });
    times->addWidget(m_endButton);
    column->addLayout(times);
    m_overnight = new QLabel(s.scheduleOvernightNote(), body());
    m_overnight->setObjectName(QStringLiteral("scheduleEditor.overnight"));
    setStyleRole(m_overnight, QStringLiteral("secondary note"));
    column->addWidget(m_overnight);

    column->addWidget(new SectionHeader(s.scheduleDaysLabel(), body()));
    auto *days = new QHBoxLayout;
    const QMap<int, QString> labels = weekdayShortLabels();
    for (int day = 1; day <= 7; ++day) {
        auto *chip = new QPushButton(labels.value(day), body());
        chip->setObjectName(QStringLiteral("scheduleEditor.day%1").arg(day));
        chip->setCheckable(true);
        setStyleRole(chip, QStringLiteral("pill"));
        connect(chip, &QPushButton::clicked, this, [this, day] {
            if (!m_days.erase(day))
                m_days.insert(day);
            refresh();
        });
        m_dayChips.insert(day, chip);
        days->addWidget(chip);
    }
    column->addLayout(days);
    column->addStretch(1);
}

void ScheduleEditorScreen::apply()
{
    const S &s = currentCatalogue();
    for (auto it = m_actionButtons.begin(); it != m_actionButtons.end(); ++it)
        showChosen(it.value(), it.key() == int(m_action));
    for (auto it = m_dayChips.begin(); it != m_dayChips.end(); ++it)
        showChosen(it.value(), m_days.count(it.key()) > 0);
    m_startButton->setText(s.scheduleSlotFrom(m_start.toString()));
    m_endButton->setText(s.scheduleSlotTo(m_end.toString()));
    m_overnight->setVisible(m_end < m_start);
    m_save->setEnabled(!m_days.empty() && m_start != m_end);
}

QCoro::Task<> ScheduleEditorScreen::pickTime(bool start)
{
    QPointer<ScheduleEditorScreen> self(this);
    const std::optional<TimeOfDay> picked = co_await m_pickTime(this, start ? m_start : m_end);
    if (!self || !picked)
        co_return;
    (start ? self->m_start : self->m_end) = *picked;
    self->refresh();
}

void ScheduleEditorScreen::save()
{
    if (m_days.empty() || m_start == m_end)
        return;
    Schedule result;
    result.id = m_item ? m_item->id : QStringLiteral("s") + QString::number(m_nowMs());
    const QString name = m_nameField->text().trimmed();
    result.label = name.isEmpty() ? scheduleActionLabel(m_action) : name;
    result.days = m_days;
    result.start = m_start;
    result.end = m_end;
    result.action = m_action;
    result.enabled = m_item ? m_item->enabled : true;
    close(QVariant::fromValue(result));
}
