/*
 * Edits a device's daily time limits in a draft and writes them to its policy only on save. The
 * main screen changes m_draft and redraws from it; for one or more days it opens DaySetLimitSheet,
 * which returns a map of days and minutes that pickDaySetAndApply merges into the draft. Null
 * minutes in that map mean going back to the default. Days are numbered 1 to 7, with 6 and 7 as
 * the weekend. Saving looks the device up again by id and closes the screen only when the save
 * succeeded.
 */
#include "app/devices/weekly_limit_editor.h"

#include "app/l10n/list_text.h"
#include "app/kit/rule_texts.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_widgets.h"
#include "app/devices/limit_minutes_editor.h"
#include "app/kit/save_with_feedback.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/shown_task.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/app_theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString weekdayLabel(int day)
{
    return weekdayShortLabels().value(day);
}

// The set is ordered, so the names follow the day numbers however the days were picked: 7 then 6
// still reads as day 6, day 7.
QString daySetSummary(const std::set<int> &days)
{
    QStringList names;
    for (int d : days)
        names << weekdayLabel(d);
    return joinedList(names);
}

} // namespace

// The draft is taken from the policy once, here. Only the id is kept, not the device, because the
// store may replace its records while the editor is open.
WeeklyLimitEditor::WeeklyLimitEditor(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : Screen(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_draft(WeeklyLimitDraft::fromPolicy(device.policy))
{
    setObjectName(QStringLiteral("weeklyLimitEditor"));
}

void WeeklyLimitEditor::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 16, 16, 16);
    auto *bar = new QHBoxLayout;
    auto *title = new QLabel(s.rulesDailyTimeLimit(), body());
    title->setFont(appFont(TextStyle::pageTitle, title->font()));
    bar->addWidget(title, 1);
    auto *save = new QPushButton(s.commonSave(), body());
    save->setObjectName(QStringLiteral("weeklyLimit.save"));
    save->setEnabled(!m_busy);
    connect(save, &QPushButton::clicked, this, [this] { startShown(this, saveWeeklyLimits()); });
    bar->addWidget(save);
    column->addLayout(bar);

    auto *limit = new QCheckBox(s.rulesDailyLimit(), body());
    limit->setObjectName(QStringLiteral("weeklyLimit.switch"));
    // Checked before the signal is connected; the other way round, a limit that is on would emit
    // toggled and call rebuild() in the middle of building.
    limit->setChecked(m_draft.limitOn);
    connect(limit, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.limitOn = on;
        rebuild();
    });
    column->addWidget(limit);
    auto *explain = new QLabel(s.rulesDailyLimitExplainer(), body());
    explain->setWordWrap(true);
    setStyleRole(explain, QStringLiteral("muted"));
    column->addWidget(explain);

    if (m_draft.limitOn) {
        column->addWidget(new SectionHeader(s.rulesDefaultPerDay(), body()));
        // Days without an override show this default in their rows, so a change needs a redraw and
        // not just a new draft value.
        column->addWidget(new LimitMinutesEditor(m_draft.defaultMinutes, [this](int minutes) {
            m_draft.defaultMinutes = minutes;
            scheduleRebuild();
        }, body()));
        column->addWidget(new SectionHeader(s.rulesPerDayLimits(), body()));
        auto *quick = new QHBoxLayout;
        const std::pair<QString, std::set<int>> sets[] = {{QStringLiteral("weekdays"), {1, 2, 3, 4, 5}},
                                                          {QStringLiteral("weekend"), {6, 7}}};
        for (const auto &[key, days] : sets) {
            const QString label = key == QLatin1String("weekdays") ? s.scheduleWeekdays() : s.scheduleWeekend();
            auto *button = new QPushButton(label + QStringLiteral("\n") + daySetSummary(days), body());
            button->setObjectName(QStringLiteral("weeklyLimit.") + key);
            // A copy for the handler: `days` is a structured binding into a local array that is
            // gone by the time of the click.
            const std::set<int> chosen = days;
            connect(button, &QPushButton::clicked, this,
                    [this, chosen] { startShown(this, pickDaySetAndApply(chosen)); });
            quick->addWidget(button);
        }
        column->addLayout(quick);
        QList<QPushButton *> badges;
        for (int day = 1; day <= 7; ++day) {
            const QString name = QStringLiteral("weeklyLimit.day%1").arg(day);
            // What counts is that an override exists, not its value. With a default of 60 and an
            // override of 60, the day is still marked, bold and resettable, and it keeps its 60
            // when the default changes.
            const bool overridden = m_draft.overrides.contains(day);
            auto *row = new QHBoxLayout;
            auto *badge = new QPushButton(weekdayLabel(day), body());
            badge->setObjectName(name);
            badges.append(badge);
            setStyleRole(badge, overridden ? QStringLiteral("dayBadge on") : QStringLiteral("dayBadge"));
            connect(badge, &QPushButton::clicked, this,
                    [this, day] { startShown(this, pickDaySetAndApply({day})); });
            row->addWidget(badge);
            auto *value = new QLabel(overridden ? limitMinutesText(m_draft.overrides.value(day))
                                                : s.rulesDefaultWithLimit(limitMinutesText(m_draft.defaultMinutes)),
                                     body());
            value->setObjectName(name + QStringLiteral(".value"));
            if (overridden)
                setStyleRole(value, QStringLiteral("bold"));
            row->addWidget(value, 1);
            if (overridden) {
                auto *reset = new QPushButton(QStringLiteral("↺"), body());
                reset->setObjectName(name + QStringLiteral(".reset"));
                reset->setToolTip(s.childDeviceUseDefault());
                connect(reset, &QPushButton::clicked, this, [this, day] {
                    // Removing the entry, rather than storing the default's minutes, lets the day
                    // follow later changes of the default.
                    m_draft.overrides.remove(day);
                    scheduleRebuild();
                });
                row->addWidget(reset);
            }
            column->addLayout(row);
        }
        // One width for the seven badges: round at 40 for short day names,
        // as wide as the longest name otherwise.
        int badgeWidth = 40;
        for (QPushButton *badge : badges) {
            // Applies the style first, since its font and padding affect the size hint. With hints
            // of 34 and 52 all badges become 52 wide; if none exceeds 40, they stay 40 by 40.
            badge->ensurePolished();
            badgeWidth = std::max(badgeWidth, badge->sizeHint().width());
        }
        for (QPushButton *badge : badges)
            badge->setFixedSize(badgeWidth, 40);
    }
    column->addStretch(1);
}

// Opens the sheet on the given days and applies its answer to the draft. The sheet may return
// other days than it was given, so only the returned ones are used.
QCoro::Task<> WeeklyLimitEditor::pickDaySetAndApply(std::set<int> days)
{
    QPointer<WeeklyLimitEditor> self(this);
    const int start = m_draft.initialMinutesFor(days);
    auto *sheet = new DaySetLimitSheet(days, start);
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    const QVariant result = co_await showModalSheet(this, sheet, options);
    // Dismissing the sheet gives an invalid result, which leaves the draft as it was.
    if (!self || !result.isValid())
        co_return;
    const QVariantMap map = result.toMap();
    std::set<int> chosen;
    for (const QVariant &d : map.value(QStringLiteral("days")).toList())
        chosen.insert(d.toInt());
    const QVariant minutes = map.value(QStringLiteral("minutes"));
    // Keeps null apart from zero: null becomes nullopt, while 0 would be passed on as a real
    // limit. Days 6 and 7 with 90 minutes reach the draft as {6, 7} and 90.
    self->m_draft.applyDaySet(chosen, minutes.isNull() ? std::nullopt : std::optional<int>(minutes.toInt()));
    self->rebuild();
}

QCoro::Task<> WeeklyLimitEditor::saveWeeklyLimits()
{
    // Looked up at the moment of saving, so the draft is laid over the policy the store holds now,
    // not the one from when the editor opened. A device that has since gone ends the save without
    // a request.
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    if (!device || m_busy)
        co_return;
    QPointer<WeeklyLimitEditor> self(this);
    QPointer<QWidget> context(window());
    SignedInSession &session = m_session;
    const QString id = m_deviceId;
    // Built before the await, because `device` points into the store and may not be valid after
    // it.
    DevicePolicy next = m_draft.toPolicy(device->policy);
    m_busy = true;
    rebuild();
    const bool saved = co_await saveWithFeedback(context, putDevicePolicy(session, id, std::move(next)));
    if (!self)
        co_return;
    // Cleared on both outcomes. After a failure the rebuild enables the save button again, with
    // the draft intact for another try.
    self->m_busy = false;
    if (saved)
        self->close(true);
    else
        self->rebuild();
}

// The starting minutes are clamped here, so the value that apply returns is in range even if the
// user never touches the minutes editor.
DaySetLimitSheet::DaySetLimitSheet(std::set<int> days, int minutes, QWidget *parent)
    : Screen(parent), m_days(std::move(days)), m_minutes(clampLimitMinutes(minutes))
{
    setObjectName(QStringLiteral("daySetSheet"));
}

void DaySetLimitSheet::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 16, 16, 16);
    auto *title = new QLabel(s.scheduleApplyToDays(), body());
    setStyleRole(title, QStringLiteral("bold"));
    column->addWidget(title);
    auto *chips = new QHBoxLayout;
    for (int day = 1; day <= 7; ++day) {
        auto *pill = new QPushButton(weekdayLabel(day), body());
        pill->setObjectName(QStringLiteral("daySet.day%1").arg(day));
        pill->setCheckable(true);
        setStyleRole(pill, QStringLiteral("pill"));
        pill->setChecked(m_days.count(day) > 0);
        connect(pill, &QPushButton::clicked, this, [this, day] {
            // erase() returns how many days it removed, so 0 means the day wasn't chosen and gets
            // added. From {1, 2}, clicking 2 gives {1}, and clicking it again gives {1, 2}.
            if (!m_days.erase(day))
                m_days.insert(day);
            scheduleRebuild();
        });
        chips->addWidget(pill);
    }
    column->addLayout(chips);
    // No rebuild is needed here: nothing else on the sheet shows the minutes, and apply reads
    // m_minutes at the click.
    column->addWidget(new LimitMinutesEditor(m_minutes, [this](int minutes) { m_minutes = minutes; }, body()));
    auto *actions = new QHBoxLayout;
    // The two buttons below capture this list by value, so it is right only for the days chosen
    // when it was built. That is why a pill click has to rebuild the sheet.
    QVariantList days;
    for (int d : m_days)
        days << d;
    auto *reset = new QPushButton(s.childDeviceUseDefault(), body());
    reset->setObjectName(QStringLiteral("daySet.reset"));
    reset->setFlat(true);
    reset->setEnabled(!m_days.empty());
    connect(reset, &QPushButton::clicked, this, [this, days] {
        // The null minutes ask for the default on these days; the key is still present, to match
        // the map from apply.
        close(QVariantMap{{QStringLiteral("days"), days}, {QStringLiteral("minutes"), QVariant()}});
    });
    auto *apply = new QPushButton(s.scheduleApplyToDays(), body());
    apply->setObjectName(QStringLiteral("daySet.apply"));
    // With no day chosen there is nothing to change, so both buttons are disabled and the sheet
    // can't return an empty list.
    apply->setEnabled(!m_days.empty());
    connect(apply, &QPushButton::clicked, this, [this, days] {
        close(QVariantMap{{QStringLiteral("days"), days}, {QStringLiteral("minutes"), m_minutes}});
    });
    actions->addWidget(reset);
    actions->addStretch(1);
    actions->addWidget(apply);
    column->addLayout(actions);
}
