/*
 * A sheet for blocking internet and games at once, for a chosen time or without an end, and for
 * changing or stopping a running block. The constructor computes the blocking state and presets
 * the switches and duration from it; the user's choices then change only members, and apply
 * derives all texts, visibility and enabling from them. applySheet and stopAll both go through
 * runThenClose, which locks the controls, waits for the save and closes with a result text or
 * stays open with the error. showQuickBlockSheet opens the sheet and shows that text afterwards.
 */
#include "app/rules/quick_block_sheet.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/quick_block_rows.h"
#include "app/kit/snack_bar.h"
#include "app/kit/time_of_day_picker.h"
#include "app/l10n/live_session_text.h"
#include "app/l10n/user_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString qb(const char *key, const PlaceholderValues &values = {})
{
    return liveSessionText(QString::fromLatin1(key), values);
}

QLabel *wrapped(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// None means a block without an end. At 20:00, h1 gives 21:00 and m30 gives 20:30. `at` without a
// picked time also yields none, the same as forever, which is why apply disables the main button
// in that case.
std::optional<QDateTime> quickBlockUntilFor(QuickBlockDuration duration, const QDateTime &now,
                                            const std::optional<QDateTime> &picked)
{
    switch (duration) {
    case QuickBlockDuration::forever: return std::nullopt;
    case QuickBlockDuration::m30: return now.addSecs(30 * 60);
    case QuickBlockDuration::h1: return now.addSecs(3600);
    case QuickBlockDuration::h2: return now.addSecs(2 * 3600);
    case QuickBlockDuration::at: return picked;
    }
    return std::nullopt;
}

// Gives the next time the clock shows the picked hour and minute. At 21:30, a pick of 22:00 means
// today, while 07:00 has already passed and means tomorrow.
QDateTime untilFromClockTime(const TimeOfDay &picked, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime t(local.date(), QTime(picked.hour(), picked.minute()), Qt::LocalTime);
    // An equal time also moves to the next day, so the result lies after now.
    if (t <= local)
        t = t.addSecs(24 * 3600);
    return t;
}

QuickBlockSheet::QuickBlockSheet(SignedInSession &session, ChildDevice device, RulesClock clock, QWidget *parent)
    : Screen(parent), m_session(session), m_device(std::move(device)), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("quickBlockSheet"));
    setPresentation(Presentation::sheet);
    // Has to come first: blockedNow and the presets below read m_status.
    m_status = computeQuickBlockState(m_device, m_clock());
    if (blockedNow()) {
        m_internet = isInternetBlockedNow(m_status);
        m_games = isGamesBlockedNow(m_status);
    }
    if (m_status.manual) {
        // A running manual block opens with its own end time, so applying without touching the
        // duration keeps that end.
        m_duration = m_status.manual->until ? QuickBlockDuration::at : QuickBlockDuration::forever;
        if (m_status.manual->until)
            m_until = m_status.manual->until->toLocalTime();
    }
}

bool QuickBlockSheet::blockedNow() const
{
    return isAnythingBlockedNow(m_status);
}

bool QuickBlockSheet::anySwitchOn() const
{
    return m_internet || m_games;
}

// Compares the switches only; a new duration does not count here and is handled in apply by
// newManualBlock.
bool QuickBlockSheet::changed() const
{
    return m_internet != isInternetBlockedNow(m_status) || m_games != isGamesBlockedNow(m_status);
}

// Tells whether the duration matters. A switch that is on only because of a schedule needs none:
// with netManual false, scheduledNet filled and games off, the result is false and the duration
// row is hidden. Internet switched on without a schedule gives true.
bool QuickBlockSheet::newManualBlock() const
{
    return (m_internet && (m_status.netManual || m_status.scheduledNet.isEmpty()))
        || (m_games && (m_status.gamesManual || m_status.scheduledGames.isEmpty()));
}

void QuickBlockSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = wrapped(qb("qb.title", {{"child", m_device.childName}}), QStringLiteral("qb.title"), body());
    setStyleRole(title, QStringLiteral("sheetTitle"));
    column->addWidget(title);
    column->addWidget(wrapped(QStringLiteral("💻 ") + qb("qb.onDevice", {{"device", m_device.name}, {"child", m_device.childName}}),
                              QStringLiteral("qb.onDevice"), body()));
    auto *note = wrapped(qb("qb.note"), QStringLiteral("qb.note"), body());
    setStyleRole(note, QStringLiteral("muted caption"));
    column->addWidget(note);

    m_card = new QFrame(body());
    m_card->setObjectName(QStringLiteral("qb.statusCard"));
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(14, 12, 14, 12);
    m_heading = wrapped(QString(), QStringLiteral("qb.heading"), m_card);
    m_rows = wrapped(QString(), QStringLiteral("qb.rows"), m_card);
    m_schedNote = wrapped(qb("qb.schedNote"), QStringLiteral("qb.schedNote"), m_card);
    setStyleRole(m_schedNote, QStringLiteral("muted caption"));
    m_stopAll = new QPushButton(qb("qb.stopAll"), m_card);
    m_stopAll->setObjectName(QStringLiteral("qb.stopAll"));
    // m_busy is checked besides disabling the button, so no second save can start during a running
    // one.
    connect(m_stopAll, &QPushButton::clicked, this, [this] { if (!m_busy) stopAll(); });
    card->addWidget(m_heading);
    card->addWidget(m_rows);
    card->addWidget(m_schedNote);
    card->addWidget(m_stopAll, 0, Qt::AlignLeft);
    column->addWidget(m_card);

    // `value` points to a member of the sheet, m_internet or m_games, so it remains valid for as
    // long as the tile's handler can run.
    auto addSwitch = [this, column](const char *key, const char *sub, bool *value) {
        auto *tile = new QCheckBox(qb(key), body());
        tile->setObjectName(QString::fromLatin1(key));
        // Set before the connect, so that the preset does not trigger a refresh while the page is
        // still being built.
        tile->setChecked(*value);
        connect(tile, &QCheckBox::toggled, this, [this, value](bool on) {
            *value = on;
            refresh();
        });
        column->addWidget(tile);
        auto *subtitle = wrapped(qb(sub), QString::fromLatin1(sub), body());
        setStyleRole(subtitle, QStringLiteral("muted caption indented"));
        column->addWidget(subtitle);
        return tile;
    };
    m_internetSwitch = addSwitch("qb.internet", "qb.internetSub", &m_internet);
    m_gamesSwitch = addSwitch("qb.games", "qb.gamesSub", &m_games);

    m_howLong = new QWidget(body());
    m_howLong->setObjectName(QStringLiteral("qb.howLong"));
    auto *howLong = new QVBoxLayout(m_howLong);
    howLong->setContentsMargins(0, 4, 0, 4);
    auto *howLongLabel = new QLabel(qb("qb.howLong"), m_howLong);
    setStyleRole(howLongLabel, QStringLiteral("semibold"));
    howLong->addWidget(howLongLabel);
    auto *chips = new QHBoxLayout;
    // The order must follow the enum's values: apply turns a chip's index back into a
    // QuickBlockDuration.
    const QList<std::pair<QuickBlockDuration, const char *>> choices{{QuickBlockDuration::forever, "qb.forever"},
                                                                      {QuickBlockDuration::m30, "qb.m30"},
                                                                      {QuickBlockDuration::h1, "qb.h1"},
                                                                      {QuickBlockDuration::h2, "qb.h2"},
                                                                      {QuickBlockDuration::at, "qb.until"}};
    for (const auto &[duration, key] : choices) {
        auto *chip = new QPushButton(qb(key), m_howLong);
        // mid(3) cuts off "qb.", so "qb.m30" becomes "qb.chip.m30".
        chip->setObjectName(QStringLiteral("qb.chip.") + QString::fromLatin1(key).mid(3));
        chip->setCheckable(true);
        setStyleRole(chip, QStringLiteral("chip"));
        const QuickBlockDuration d = duration;
        connect(chip, &QPushButton::clicked, this, [this, d] {
            // The duration does not change yet: it becomes `at` only once a time has been picked.
            if (d == QuickBlockDuration::at) {
                pickUntilTime();
                return;
            }
            m_duration = d;
            // The click has already flipped the checkable chip; the refresh restores the marks
            // from m_duration, so a second tap on the chosen chip does not clear it.
            refresh();
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    howLong->addLayout(chips);
    column->addWidget(m_howLong);

    auto *buttons = new QHBoxLayout;
    m_main = new QPushButton(body());
    m_main->setObjectName(QStringLiteral("qb.main"));
    setStyleRole(m_main, QStringLiteral("filled"));
    connect(m_main, &QPushButton::clicked, this, [this] { if (!m_busy) applySheet(); });
    // Two buttons close the sheet, and apply shows one of them: this one when there is nothing to
    // start or change, the plain one beside the main button.
    m_closeTonal = new QPushButton(qb("qb.close"), body());
    m_closeTonal->setObjectName(QStringLiteral("qb.closeTonal"));
    connect(m_closeTonal, &QPushButton::clicked, this, [this] { close(); });
    m_close = new QPushButton(qb("qb.close"), body());
    m_close->setObjectName(QStringLiteral("qb.close"));
    setStyleRole(m_close, QStringLiteral("text"));
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(m_close);
    buttons->addStretch(1);
    buttons->addWidget(m_closeTonal);
    buttons->addWidget(m_main);
    column->addLayout(buttons);
}

void QuickBlockSheet::apply()
{
    const bool blocked = blockedNow();
    setStyleRole(m_card, blocked ? QStringLiteral("tint orange") : QStringLiteral("tint accent"));
    m_heading->setText(blocked ? qb("qb.blockedNow") : qb("qb.idle"));
    setStyleRole(m_heading, blocked ? QStringLiteral("bold") : QString());
    QStringList rows;
    for (const QString &row : quickBlockRows(m_status))
        rows.append(QStringLiteral("• ") + row);
    m_rows->setText(rows.join(QLatin1Char('\n')));
    m_rows->setVisible(!rows.isEmpty());
    // The note about schedules appears only if a schedule is involved in the present state.
    m_schedNote->setVisible(blocked && (!m_status.scheduledNet.isEmpty() || !m_status.scheduledGames.isEmpty()));
    m_stopAll->setVisible(blocked);

    const bool manual = newManualBlock();
    m_howLong->setVisible(manual);
    for (int i = 0; i < m_chips.size(); ++i) {
        const auto d = QuickBlockDuration(i);
        m_chips.at(i)->setChecked(m_duration == d);
        if (d == QuickBlockDuration::at)
            m_chips.at(i)->setText(m_duration == d && m_until
                                       ? qb("qb.untilAt", {{"time", formatClockTime(*m_until)}})
                                       : qb("qb.until"));
    }

    const bool any = anySwitchOn();
    const bool offered = blocked || any;
    // While blocked, the main button shows if a switch changed or if a manual block could get a
    // new duration. A block by schedule alone, left untouched, has nothing to apply and hides it.
    // When idle, one switch turned on is enough.
    const bool mainShown = offered && (!blocked || changed() || (any && manual));
    m_main->setVisible(mainShown);
    // While blocked, turning both switches off makes the button a stop button.
    m_main->setText(blocked ? (any ? qb("qb.apply") : qb("qb.stop")) : qb("qb.start"));
    m_main->setEnabled(!m_busy && !(manual && m_duration == QuickBlockDuration::at && !m_until));
    m_closeTonal->setVisible(!offered);
    m_close->setVisible(offered);

    for (QWidget *w : std::initializer_list<QWidget *>{m_stopAll, m_internetSwitch, m_gamesSwitch, m_howLong, m_close,
                                                      m_closeTonal})
        w->setEnabled(!m_busy);
    // The switches' handlers have already stored these values, so setChecked normally changes
    // nothing and sends no toggled signal that would refresh again.
    m_internetSwitch->setChecked(m_internet);
    m_gamesSwitch->setChecked(m_games);
}

QCoro::Task<> QuickBlockSheet::applySheet()
{
    // Chosen before the save starts, from the switches as they are at the tap.
    const QString result = anySwitchOn() ? qb("qb.sent") : qb("qb.stopped");
    // The store's present device is preferred; the one given at opening serves when the store no
    // longer has it.
    const ChildDevice *held = m_session.store().state().device(m_device.id);
    // One reading of the clock serves both the end time and the moment of the save, so a 30 minute
    // block lasts exactly 30 minutes from that moment.
    const QDateTime now = m_clock();
    return runThenClose(applyQuickBlock(m_session, held ? *held : m_device, m_games, m_internet,
                                        quickBlockUntilFor(m_duration, now, m_until), now),
                        result);
}

// Ignores the switches: it ends the blocks whatever is selected on the sheet.
QCoro::Task<> QuickBlockSheet::stopAll()
{
    const ChildDevice *held = m_session.store().state().device(m_device.id);
    return runThenClose(stopAllQuickBlocks(m_session, held ? *held : m_device, m_clock()), qb("qb.stopped"));
}

// Shared end of both actions. The task is taken by value and so belongs to this coroutine until it
// is done.
QCoro::Task<> QuickBlockSheet::runThenClose(QCoro::Task<> task, QString result)
{
    QPointer<QuickBlockSheet> self(this);
    m_busy = true;
    refresh();
    // The exception is kept and dealt with after the try block, because it must first be known
    // whether the sheet still exists.
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // A sheet that was destroyed or finished during the save must not be closed again or show an
    // error.
    if (!self || self->isFinished())
        co_return;
    if (!failure) {
        self->close(result);
        co_return;
    }
    // Cleared before the refresh, which enables the controls according to it; the user can then
    // try again with the same choices.
    self->m_busy = false;
    self->refresh();
    showSnackBar(self, serviceMessageText(failure));
}

QCoro::Task<> QuickBlockSheet::pickUntilTime()
{
    QPointer<QuickBlockSheet> self(this);
    const QDateTime now = m_clock().toLocalTime();
    // The picker starts at the time chosen before, or else one hour from now.
    const QDateTime initial = m_until ? *m_until : now.addSecs(3600);
    const std::optional<TimeOfDay> picked =
        co_await pickClockTime(this, TimeOfDay{initial.time().hour() * 60 + initial.time().minute()});
    if (!self)
        co_return;
    if (picked) {
        // The clock is read again because time passes in the picker: opened at 20:58 and confirmed
        // at 21:01, a pick of 21:00 means tomorrow.
        self->m_until = untilFromClockTime(*picked, self->m_clock());
        self->m_duration = QuickBlockDuration::at;
    }
    // Needed after a dismissed picker too, since the tap has already flipped the chip's mark.
    self->refresh();
}

QCoro::Task<> showQuickBlockSheet(QPointer<QWidget> context, SignedInSession &session, ChildDevice device,
                                  RulesClock clock)
{
    // Checked before the sheet is created, so nothing is built for a context that is gone.
    if (!context)
        co_return;
    SheetOptions options;
    options.scrollControlled = true;
    const QVariant result =
        co_await showModalSheet(context, new QuickBlockSheet(session, std::move(device), std::move(clock)), options);
    // The text is there only after a successful save; the close buttons pass none, so nothing is
    // shown. The context is checked again because it may have gone while the sheet was open.
    if (context && result.isValid() && !result.toString().isEmpty())
        showSnackBar(context, result.toString());
}
