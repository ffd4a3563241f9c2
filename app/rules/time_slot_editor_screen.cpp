/*
 * Edits a daily limit and a list of weekly time slots on a draft held in m_limit and m_slots.
 * setupContent() draws the whole page from that draft, and the click handlers change it through
 * setLimit() and the slot methods, which end in rebuild() so that the page shows the new state.
 * Slots are known by their index in m_slots, which the cards' handlers capture. Save closes the
 * screen with the draft as a TimeSlotEditorResult, which editTimeSlots() waits for and hands to
 * its caller.
 */
#include "app/rules/time_slot_editor_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/duration_picker.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/rule_texts.h"
#include "app/kit/shown_task.h"
#include "app/kit/time_of_day_picker.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Makes a checkable button whose tick is set from the draft. A click also flips the tick on its
// own, so handlers that change the draft rebuild the page to bring both together again.
QPushButton *chip(const QString &text, const QString &name, bool selected, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setChecked(selected);
    setStyleRole(button, QStringLiteral("chip"));
    return button;
}

} // namespace

// An absent argument keeps the slot's field, while a present one replaces it even when it is an
// empty day set. So passing only 00:00 and 00:00 as the times keeps the days and makes the slot
// last all day.
ScheduleSlot copyTimeSlot(const ScheduleSlot &slot, std::optional<std::set<int>> days, std::optional<TimeOfDay> start,
                          std::optional<TimeOfDay> end)
{
    ScheduleSlot next = slot;
    if (days)
        next.days = *days;
    if (start)
        next.start = *start;
    if (end)
        next.end = *end;
    return next;
}

const QList<int> &TimeSlotEditorScreen::limitPresets()
{
    // Minutes, in the order the chips are shown. A limit that is not listed here, such as 75,
    // appears on the custom chip instead.
    static const QList<int> presets{15, 30, 45, 60, 90, 120, 180, 240, 300, 360, 480};
    return presets;
}

TimeSlotEditorScreen::TimeSlotEditorScreen(QString name, QString note, std::optional<int> limit,
                                           QList<ScheduleSlot> slots, QWidget *parent)
    : Screen(parent), m_name(std::move(name)), m_note(std::move(note)), m_limit(limit), m_slots(std::move(slots))
{
    setObjectName(QStringLiteral("timeSlotEditor"));
}

// True for an empty list too, since having no slots is a valid result. One slot without days is
// enough to hold Save back.
bool TimeSlotEditorScreen::canSaveSlots() const
{
    return std::all_of(m_slots.cbegin(), m_slots.cend(), [](const ScheduleSlot &s) { return !s.days.empty(); });
}

void TimeSlotEditorScreen::setLimit(std::optional<int> limit)
{
    m_limit = limit;
    rebuild();
}

// Takes the times as text such as "19:00" and puts the new slot last, so the indexes of the
// existing cards stay valid.
void TimeSlotEditorScreen::addScheduleSlot(std::set<int> days, const QString &start, const QString &end)
{
    m_slots.append(ScheduleSlot{std::move(days), parseTimeOfDay(start), parseTimeOfDay(end)});
    rebuild();
}

// An index outside the list is ignored, and the draft and page stay as they are.
void TimeSlotEditorScreen::replaceScheduleSlot(int index, const ScheduleSlot &slot)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index] = slot;
    rebuild();
}

// Removing a slot moves the later ones down by one: without slot 0, the old slot 1 becomes slot 0.
// The rebuild is therefore needed to give the remaining cards handlers with the right index.
void TimeSlotEditorScreen::removeScheduleSlot(int index)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots.removeAt(index);
    rebuild();
}

// Reads the draft once while building, so a later change to m_limit or m_slots shows only after
// rebuild(). Save, the headings, the chips and the cards all depend on this.
void TimeSlotEditorScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 6);
    auto *title = new QLabel(s.reportUsageTimeFor(m_name), body());
    title->setObjectName(QStringLiteral("slots.title"));
    setStyleRole(title, QStringLiteral("sheetTitle"));
    bar->addWidget(title, 1);
    auto *save = new QPushButton(s.commonSave(), body());
    save->setObjectName(QStringLiteral("slots.save"));
    setStyleRole(save, QStringLiteral("text"));
    save->setEnabled(canSaveSlots());
    connect(save, &QPushButton::clicked, this, [this] {
        // The enabled state dates from the last build, so the draft is tested again before it is
        // handed out.
        if (canSaveSlots())
            close(QVariant::fromValue(TimeSlotEditorResult{m_limit, m_slots}));
    });
    bar->addWidget(save);
    outer->addLayout(bar);

    // Only the part below the title bar scrolls, which keeps Save in view however many slots there
    // are.
    auto *scroll = new QScrollArea(body());
    scroll->setObjectName(QStringLiteral("slots.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    auto *limitHeading = new QLabel(s.rulesDailyLimit(), page);
    setStyleRole(limitHeading, QStringLiteral("bold"));
    column->addWidget(limitHeading);
    auto *chips = new QGridLayout;
    QList<QPushButton *> limitChips;
    auto *none = chip(s.rulesNoLimit(), QStringLiteral("slots.limit.none"), !m_limit, page);
    connect(none, &QPushButton::clicked, this, [this] { setLimit(std::nullopt); });
    limitChips.append(none);
    for (int minutes : limitPresets()) {
        // An empty limit equals no number, so without a limit none of these chips is ticked and
        // the "none" chip above is.
        auto *c = chip(formatShortDuration(minutes), QStringLiteral("slots.limit.%1").arg(minutes), m_limit == minutes, page);
        connect(c, &QPushButton::clicked, this, [this, minutes] { setLimit(minutes); });
        limitChips.append(c);
    }
    // With a limit of 90 a preset chip is ticked and this is false; with 75 it is true, and the
    // custom chip is ticked and shows the duration in place of its usual text.
    const bool custom = m_limit && !limitPresets().contains(*m_limit);
    auto *customChip = chip(QStringLiteral("✎ ") + (custom ? formatShortDuration(*m_limit) : s.rulesCustomEllipsis()),
                            QStringLiteral("slots.limit.custom"), custom, page);
    connect(customChip, &QPushButton::clicked, this, [this] { startShown(this, pickCustomLimit()); });
    limitChips.append(customChip);
    // Five chips to a row. The "none" chip, eleven presets and the custom chip make 13, so the
    // last one, i = 12, lands in row 2, column 2, counted from zero.
    for (int i = 0; i < limitChips.size(); ++i)
        chips->addWidget(limitChips.at(i), i / 5, i % 5);
    column->addLayout(chips);
    if (!m_note.isEmpty()) {
        auto *note = new QLabel(m_note, page);
        note->setWordWrap(true);
        setStyleRole(note, QStringLiteral("muted caption"));
        column->addWidget(note);
    }

    column->addSpacing(12);
    auto *slotHeading = new QLabel(s.appsAllowedTimeSlots(), page);
    setStyleRole(slotHeading, QStringLiteral("bold"));
    column->addWidget(slotHeading);
    // No slots means no restriction by time, while one or more slots block the times outside them.
    // The text changes with the list to say which of the two holds.
    auto *explain = new QLabel(m_slots.isEmpty() ? s.appsAnyTimeHint() : s.appsOutsideSlotsBlocked(m_name), page);
    explain->setObjectName(QStringLiteral("slots.explain"));
    explain->setWordWrap(true);
    setStyleRole(explain, QStringLiteral("muted"));
    column->addWidget(explain);
    if (m_slots.isEmpty()) {
        auto *none = new QLabel(s.scheduleNoSlots(), page);
        none->setObjectName(QStringLiteral("slots.none"));
        setStyleRole(none, QStringLiteral("muted"));
        column->addWidget(none);
    }
    for (int i = 0; i < m_slots.size(); ++i)
        column->addWidget(slotCard(i, page));

    // Days are numbered from 1 for Monday to 7 for Sunday, as in the day chips of each card.
    const std::set<int> weekdays{1, 2, 3, 4, 5};
    const std::set<int> weekend{6, 7};
    // The label spells out the times separately from start and end, so a change to one needs the
    // same change to the other. The last entry is the general add button: every day, 18:00 to
    // 20:00, to be adjusted on its card.
    const struct {
        QString label;
        std::set<int> days;
        const char *start;
        const char *end;
    } presets[] = {{formatDaySet(weekdays) + QStringLiteral(" 19:00–20:30"), weekdays, "19:00", "20:30"},
                   {formatDaySet(weekend) + QStringLiteral(" 09:00–11:00"), weekend, "09:00", "11:00"},
                   {formatDaySet(weekend) + QStringLiteral(" 15:00–17:00"), weekend, "15:00", "17:00"},
                   {s.scheduleAddTimeSlot(), {1, 2, 3, 4, 5, 6, 7}, "18:00", "20:00"}};
    int n = 0;
    for (const auto &preset : presets) {
        auto *add = new QPushButton(QStringLiteral("＋ ") + preset.label, page);
        add->setObjectName(QStringLiteral("slots.preset%1").arg(n++));
        setStyleRole(add, QStringLiteral("outlined"));
        // The handler outlives the local presets array, so it captures its own copies of the days
        // and times.
        const std::set<int> days = preset.days;
        const QString start = QString::fromLatin1(preset.start);
        const QString end = QString::fromLatin1(preset.end);
        connect(add, &QPushButton::clicked, this, [this, days, start, end] { addScheduleSlot(days, start, end); });
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
}

// Builds the card for one slot. Its handlers keep the index, not the slot, and read m_slots again
// on a click; `slot` here is just the state to draw.
QWidget *TimeSlotEditorScreen::slotCard(int index, QWidget *parent)
{
    const S &s = currentCatalogue();
    const ScheduleSlot slot = m_slots.at(index);
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("slot%1").arg(index));
    setStyleRole(card, QStringLiteral("card"));
    auto *column = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    // A slot without days is marked as an error in its own card, which tells the user which one
    // keeps Save disabled.
    const bool noDays = slot.days.empty();
    auto *text = new QLabel(noDays ? s.scheduleNoDaysSelected() : formatScheduleSlot(slot), card);
    text->setObjectName(QStringLiteral("slot.text"));
    setStyleRole(text, noDays ? QStringLiteral("bold error") : QStringLiteral("bold"));
    head->addWidget(text, 1);
    auto *remove = new QPushButton(QStringLiteral("🗑"), card);
    remove->setObjectName(QStringLiteral("slot.remove"));
    remove->setToolTip(s.scheduleRemoveSlot());
    setStyleRole(remove, QStringLiteral("text"));
    connect(remove, &QPushButton::clicked, this, [this, index] { removeScheduleSlot(index); });
    head->addWidget(remove);
    column->addLayout(head);

    auto *days = new QHBoxLayout;
    const QMap<int, QString> labels = weekdayShortLabels();
    for (int d = 1; d <= 7; ++d) {
        auto *c = chip(labels.value(d), QStringLiteral("slot.day%1").arg(d), slot.days.count(d) > 0, card);
        connect(c, &QPushButton::clicked, this, [this, index, d] {
            // erase() returns 0 when the day was not in the set, and then it is added. From {6,
            // 7}, clicking 6 gives {7} and clicking 1 gives {1, 6, 7}. Clearing the last day is
            // allowed here, but Save then waits for a day.
            std::set<int> next = m_slots.at(index).days;
            if (!next.erase(d))
                next.insert(d);
            replaceScheduleSlot(index, copyTimeSlot(m_slots.at(index), next));
        });
        days->addWidget(c);
    }
    // There is no separate flag for a whole day: any equal pair counts, 08:00 to 08:00 as much as
    // 00:00 to 00:00. Picking an end equal to the start therefore turns the slot into an all-day
    // one.
    const bool allDay = slot.start == slot.end;
    auto *whole = chip(s.rulesAllDay(), QStringLiteral("slot.allDay"), allDay, card);
    connect(whole, &QPushButton::clicked, this, [this, index, allDay] {
        // Leaving all-day needs two different times, since an equal pair would still read as all
        // day. The earlier times are not kept, so the slot gets 19:00 to 20:30; its days stay.
        if (allDay)
            replaceScheduleSlot(index, copyTimeSlot(m_slots.at(index), std::nullopt, TimeOfDay{19 * 60}, TimeOfDay{20 * 60 + 30}));
        else
            replaceScheduleSlot(index, copyTimeSlot(m_slots.at(index), std::nullopt, TimeOfDay{0}, TimeOfDay{0}));
    });
    days->addWidget(whole);
    days->addStretch(1);
    column->addLayout(days);
    if (!allDay) {
        auto *times = new QHBoxLayout;
        auto *from = new QPushButton(slot.start.toString(), card);
        from->setObjectName(QStringLiteral("slot.start"));
        connect(from, &QPushButton::clicked, this, [this, index] { startShown(this, pickSlotTime(index, true)); });
        auto *to = new QPushButton(slot.end.toString(), card);
        to->setObjectName(QStringLiteral("slot.end"));
        connect(to, &QPushButton::clicked, this, [this, index] { startShown(this, pickSlotTime(index, false)); });
        times->addWidget(from);
        times->addWidget(new QLabel(QStringLiteral("–"), card));
        times->addWidget(to);
        times->addStretch(1);
        column->addLayout(times);
        // An end before the start runs past midnight, as 22:00 to 06:00 does. Such a slot is valid
        // and gets a note, not an error.
        if (slot.end < slot.start) {
            auto *overnight = new QLabel(s.scheduleOvernightNote(), card);
            overnight->setObjectName(QStringLiteral("slot.overnight"));
            setStyleRole(overnight, QStringLiteral("muted caption"));
            column->addWidget(overnight);
        }
    }
    return card;
}

// Opens the picker at the current limit, or at 150 minutes (2 h 30 min) when there is none.
// Cancelling leaves the limit alone.
QCoro::Task<> TimeSlotEditorScreen::pickCustomLimit()
{
    // The screen can be destroyed during the wait; the guarded pointer then turns null and the
    // answer is dropped.
    QPointer<TimeSlotEditorScreen> self(this);
    const std::optional<int> picked = co_await pickTimeOfDay(this, m_limit.value_or(150));
    if (self && picked)
        self->setLimit(*picked);
}

QCoro::Task<> TimeSlotEditorScreen::pickSlotTime(int index, bool start)
{
    QPointer<TimeSlotEditorScreen> self(this);
    if (index >= m_slots.size())
        co_return;
    const ScheduleSlot slot = m_slots.at(index);
    const std::optional<TimeOfDay> picked = co_await pickClockTime(this, start ? slot.start : slot.end);
    // The list may have become shorter while the picker was open, so the index is tested again
    // before it is used.
    if (!self || !picked || index >= self->m_slots.size())
        co_return;
    // The slot is read afresh, so other fields changed during the wait are kept. Picking 08:00 as
    // the start of a 19:00 to 20:30 slot gives 08:00 to 20:30.
    const ScheduleSlot current = self->m_slots.at(index);
    self->replaceScheduleSlot(index, start ? copyTimeSlot(current, std::nullopt, *picked)
                                           : copyTimeSlot(current, std::nullopt, std::nullopt, *picked));
}

QCoro::Task<std::optional<TimeSlotEditorResult>> editTimeSlots(QWidget *context, QString name, QString note,
                                                               std::optional<int> limit, QList<ScheduleSlot> slots)
{
    auto *screen = new TimeSlotEditorScreen(std::move(name), std::move(note), limit, std::move(slots));
    const QVariant result = co_await pushAdaptiveScreen(screen, context);
    // Leaving without Save gives a variant that holds no TimeSlotEditorResult, which the caller
    // sees as none. A saved result with no limit and no slots is still a result.
    if (!result.canConvert<TimeSlotEditorResult>())
        co_return std::nullopt;
    co_return result.value<TimeSlotEditorResult>();
}
