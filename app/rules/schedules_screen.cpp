#include "app/rules/schedules_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/popup_menu.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/shown_task.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/chip_flow.h"
#include "app/rules/policy_part_save.h"
#include "app/rules/quick_block_banner_frame.h"
#include "app/rules/quick_block_panel.h"
#include "app/rules/schedule_editor_screen.h"
#include "app/rules/weekday_labels.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

Schedule preset(const QString &id, const QString &name, int start, int end, ScheduleAction action, std::set<int> days)
{
    Schedule s;
    s.id = id;
    s.label = name;
    s.start = TimeOfDay{start};
    s.end = TimeOfDay{end};
    s.action = action;
    s.days = std::move(days);
    s.enabled = true;
    return s;
}

// A schedule's card: a click opens it; a press held for 600 ms, or the
// context menu, asks to delete it.
class ScheduleCard : public QFrame {
public:
    ScheduleCard(std::function<void()> open, std::function<void()> remove, QWidget *parent)
        : QFrame(parent), m_open(std::move(open)), m_remove(std::move(remove))
    {
        m_hold.setSingleShot(true);
        m_hold.setInterval(600);
        connect(&m_hold, &QTimer::timeout, this, [this] {
            m_held = true;
            m_remove();
        });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_held = false;
            m_hold.start();
        }
        QFrame::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool wasHeld = m_held || !m_hold.isActive();
        m_hold.stop();
        if (event->button() == Qt::LeftButton && !wasHeld && rect().contains(event->pos()))
            m_open();
        QFrame::mouseReleaseEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        PopupMenu menu(this);
        QAction *remove = menu.addEntry(currentCatalogue().scheduleDeleteConfirm());
        remove->setObjectName(objectName() + QStringLiteral(".delete"));
        if (menu.exec(event->globalPos()) == remove)
            m_remove();
    }

private:
    std::function<void()> m_open;
    std::function<void()> m_remove;
    QTimer m_hold;
    bool m_held = false;
};

} // namespace

QList<Schedule> schedulePresets(qint64 nowMs)
{
    const S &s = currentCatalogue();
    const QString m = QStringLiteral("s") + QString::number(nowMs);
    return {
        preset(m + QLatin1Char('a'), s.scheduleBedtime(), 21 * 60 + 30, 6 * 60 + 30, ScheduleAction::lock, {1, 2, 3, 4, 5, 6, 7}),
        preset(m + QLatin1Char('b'), s.schedulePresetHomework(), 19 * 60 + 30, 21 * 60, ScheduleAction::noGames, {1, 2, 3, 4, 5}),
        preset(m + QLatin1Char('c'), s.schedulePresetDinner(), 18 * 60 + 30, 19 * 60 + 15, ScheduleAction::lock, {1, 2, 3, 4, 5, 6, 7}),
        preset(m + QLatin1Char('d'), s.schedulePresetSchool(), 7 * 60, 16 * 60 + 30, ScheduleAction::noInternet, {1, 2, 3, 4, 5}),
    };
}

SchedulesScreen::SchedulesScreen(SignedInSession &session, const ChildDevice &device, std::function<qint64()> nowMs,
                                 QWidget *parent)
    : Screen(parent), m_session(session), m_given(device), m_nowMs(std::move(nowMs)), m_list(device.policy.schedules)
{
    setObjectName(QStringLiteral("schedulesScreen"));
    if (!m_nowMs)
        m_nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

void SchedulesScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new ScreenTopBar(this, s.scheduleTitle(), body());
    auto *save = new BusyActionButton(s.commonSave(), [this] { return saveAndClose(); }, bar);
    save->setObjectName(QStringLiteral("schedules.save"));
    bar->layout()->addWidget(save);
    outer->addWidget(bar);

    auto *content = new QWidget(body());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    const std::function<qint64()> nowMs = m_nowMs;
    column->addWidget(quickBlockPanelFrame(
        m_session, m_given.id, true, true, [nowMs] { return QDateTime::fromMSecsSinceEpoch(nowMs()); }, content));
    auto *intro = new QLabel(s.scheduleIntro(), content);
    intro->setWordWrap(true);
    setStyleRole(intro, QStringLiteral("secondary"));
    column->addWidget(intro);

    auto *presetsHint = new QLabel(s.scheduleTemplatesHint(), content);
    presetsHint->setObjectName(QStringLiteral("schedules.presetsHint"));
    presetsHint->setWordWrap(true);
    setStyleRole(presetsHint, QStringLiteral("secondary caption"));
    column->addWidget(presetsHint);
    // Presets carry the time of the build in their ids.
    auto *presets = new QWidget(content);
    presets->setObjectName(QStringLiteral("schedules.presets"));
    auto *flow = new FlowLayout(presets, 6);
    const QList<Schedule> made = schedulePresets(m_nowMs());
    const char letters[] = {'a', 'b', 'c', 'd'};
    for (int i = 0; i < made.size(); ++i) {
        const Schedule &p = made.at(i);
        auto *button = new QPushButton(scheduleActionIcon(p.action) + QLatin1Char(' ') + p.label + QLatin1Char(' ')
                                           + p.start.toString() + QLatin1Char('-') + p.end.toString(),
                                       presets);
        button->setObjectName(QStringLiteral("schedules.preset.") + QLatin1Char(letters[i]));
        setStyleRole(button, QStringLiteral("suggestion"));
        const int index = i;
        connect(button, &QPushButton::clicked, this, [this, index] {
            startShown(this, openItemEditorSheet(schedulePresets(m_nowMs()).at(index), true));
        });
        flow->addWidget(button);
    }
    m_presets = presets;
    column->addWidget(presets);

    m_empty = new QLabel(s.scheduleEmpty(), content);
    m_empty->setObjectName(QStringLiteral("schedules.empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    setStyleRole(m_empty, QStringLiteral("muted"));
    column->addWidget(m_empty);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(8);
    column->addLayout(m_cards);
    column->addStretch(1);
    outer->addWidget(verticalScrollArea(content, body()), 1);

    auto *addRow = new QHBoxLayout;
    addRow->setContentsMargins(16, 8, 16, 16);
    addRow->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("+ ") + s.scheduleAdd(), body());
    add->setObjectName(QStringLiteral("schedules.add"));
    setStyleRole(add, QStringLiteral("filled"));
    connect(add, &QPushButton::clicked, this, [this] { startShown(this, openItemEditorSheet(std::nullopt)); });
    addRow->addWidget(add);
    outer->addLayout(addRow);
    m_cardsMade = false;
}

QWidget *SchedulesScreen::scheduleCard(const Schedule &schedule, QWidget *parent)
{
    const QString id = schedule.id;
    const QString name = QStringLiteral("schedules.card.") + id;
    auto *card = new ScheduleCard([this, id] {
        for (const Schedule &s : std::as_const(m_list)) {
            if (s.id == id) {
                startShown(this, openItemEditorSheet(s));
                return;
            }
        }
    }, [this, id] {
        for (const Schedule &s : std::as_const(m_list)) {
            if (s.id == id) {
                startShown(this, confirmDeleteSchedule(s));
                return;
            }
        }
    }, parent);
    card->setObjectName(name);
    setStyleRole(card, QStringLiteral("card"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(scheduleActionIcon(schedule.action), card);
    setStyleRole(icon, QStringLiteral("glyph"));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(schedule.label + QStringLiteral(" · ") + schedule.start.toString() + QStringLiteral(" - ")
                                 + schedule.end.toString(),
                             card);
    title->setObjectName(name + QStringLiteral(".title"));
    setStyleRole(title, QStringLiteral("semibold"));
    texts->addWidget(title);
    auto *subtitle = new QLabel(scheduleActionLabel(schedule.action) + QStringLiteral(" · ") + scheduleDaysText(schedule.days),
                                card);
    subtitle->setObjectName(name + QStringLiteral(".subtitle"));
    setStyleRole(subtitle, QStringLiteral("muted"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    auto *toggle = new QCheckBox(card);
    toggle->setObjectName(name + QStringLiteral(".switch"));
    toggle->setChecked(schedule.enabled);
    toggle->setAccessibleName(schedule.label);
    connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) { setScheduleEnabled(id, on); });
    row->addWidget(toggle);
    return card;
}

void SchedulesScreen::apply()
{
    m_empty->setVisible(m_list.isEmpty());
    if (m_cardsMade && m_shown == m_list)
        return;
    // Cards are made again only when the list changed.
    m_cardsMade = true;
    m_shown = m_list;
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const Schedule &schedule : std::as_const(m_list))
    {
        QWidget *card = scheduleCard(schedule, m_cards->parentWidget());
        m_cards->addWidget(card);
        card->show();
    }
}

void SchedulesScreen::upsertSchedule(const Schedule &schedule)
{
    for (Schedule &s : m_list) {
        if (s.id == schedule.id) {
            s = schedule;
            refresh();
            return;
        }
    }
    m_list.append(schedule);
    refresh();
}

void SchedulesScreen::setScheduleEnabled(const QString &id, bool on)
{
    for (Schedule &s : m_list) {
        if (s.id == id) {
            s.enabled = on;
            // The switch already shows it; the card keeps its widgets.
            m_shown = m_list;
            return;
        }
    }
}

QCoro::Task<> SchedulesScreen::openItemEditorSheet(std::optional<Schedule> item, bool isNew)
{
    QPointer<SchedulesScreen> self(this);
    auto *editor = new ScheduleEditorScreen(std::move(item), isNew, m_nowMs);
    const QVariant result = co_await pushAdaptiveScreen(editor, this);
    if (!self || !result.canConvert<Schedule>() || self->isFinished())
        co_return;
    self->upsertSchedule(result.value<Schedule>());
}

QCoro::Task<> SchedulesScreen::confirmDeleteSchedule(Schedule schedule)
{
    QPointer<SchedulesScreen> self(this);
    const bool yes = co_await showConfirmDialog(this, currentCatalogue().scheduleDeleteConfirm(), schedule.label);
    if (!self || !yes)
        co_return;
    for (qsizetype i = 0; i < self->m_list.size(); ++i) {
        if (self->m_list.at(i).id == schedule.id) {
            self->m_list.removeAt(i);
            break;
        }
    }
    self->refresh();
}

QCoro::Task<> SchedulesScreen::saveAndClose()
{
    if (m_saving)
        co_return;
    QPointer<SchedulesScreen> self(this);
    QPointer<QWidget> context(window());
    m_saving = true;
    const QList<Schedule> list = m_list;
    QCoro::Task<bool> saving = savePolicyPartWithFeedback(context, m_session, m_given, [list](const DevicePolicy &p) {
        DevicePolicyChanges c;
        c.schedules = list;
        return copyDevicePolicyWith(p, c);
    });
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    self->m_saving = false;
    if (saved && !self->isFinished())
        self->close(true);
}
