/*
 * Shows what is blocked now among the kinds a screen watches, and lets the user lift just those.
 * The panel is a snapshot of the store at one moment; quickBlockPanelFrame wraps the builder in a
 * frame that runs it again on each change. A tap on the unblock button reads the device anew and
 * hands it to unblockWatchedKinds, whose save changes the store and so leads to a new panel.
 */
#include "app/rules/quick_block_panel.h"

#include "app/kit/app_theme.h"
#include "app/rules/quick_block_banner_frame.h"
#include "app/kit/quick_block_rows.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/live_session_text.h"
#include "app/l10n/user_text.h"
#include "app/service/family_store.h"
#include "app/service/quick_block_state.h"
#include "app/service/signed_in_session.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString qb(const char *key)
{
    return liveSessionText(QString::fromLatin1(key));
}

// Saves the wanted state of both kinds: a kind shown on the panel goes off, and one that is
// blocked but not shown stays on. With both blocked and only internet shown, internet becomes
// false and games stays true.
QCoro::Task<> unblockWatchedKinds(QPointer<QWidget> panel, SignedInSession &session, ChildDevice device,
                                  QuickBlockState state, bool netShown, bool gamesShown)
{
    const bool internet = isInternetBlockedNow(state) && !netShown;
    const bool games = isGamesBlockedNow(state) && !gamesShown;
    // The end time of the manual block is carried over for the kind that stays; without it that
    // block would lose its end.
    std::optional<QDateTime> until;
    if (state.manual && state.manual->until)
        until = state.manual->until->toLocalTime();
    // The snack bar goes to the panel's window: the panel itself is built
    // anew by the save it starts.
    QPointer<QWidget> window(panel ? panel->window() : nullptr);
    // The click handler drops the returned task, so a failure has to be caught and told here.
    try {
        co_await applyQuickBlock(session, std::move(device), games, internet, until, state.moment);
        if (window)
            showSnackBar(window, qb("qb.stopped"));
    } catch (...) {
        if (window)
            showSnackBar(window, serviceMessageText(std::current_exception()));
    }
}

} // namespace

QWidget *buildQuickBlockPanel(SignedInSession &session, const QString &deviceId, bool watchGames, bool watchInternet,
                              const RulesClock &clock, QWidget *parent)
{
    const ChildDevice *held = session.store().state().device(deviceId);
    if (!held)
        return nullptr;
    // Everything below reads this copy, not the store's own object.
    const ChildDevice device = *held;
    const QuickBlockState state = computeQuickBlockState(device, clock());
    // Both conditions are needed: a kind that is blocked but not watched must neither be listed
    // nor unblocked by this panel.
    const bool netShown = watchInternet && isInternetBlockedNow(state);
    const bool gamesShown = watchGames && isGamesBlockedNow(state);
    if (!netShown && !gamesShown)
        return nullptr;

    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("quickBlockPanel"));
    setStyleRole(card, QStringLiteral("tint orange"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    auto *heading = new QLabel(qb("qb.blockedNow"), card);
    setStyleRole(heading, QStringLiteral("bold"));
    column->addWidget(heading);
    // The internet row is taken as the first and the games row as the last. With one blocked kind,
    // both are the same single row. The early return above means at least one kind is blocked, and
    // first() and last() need a list that is not empty.
    const QStringList rows = quickBlockRows(state);
    QStringList shown;
    if (netShown)
        shown.append(QStringLiteral("• ") + rows.first());
    if (gamesShown)
        shown.append(QStringLiteral("• ") + rows.last());
    auto *text = new QLabel(shown.join(QLatin1Char('\n')), card);
    text->setObjectName(QStringLiteral("quickBlockPanel.rows"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    // The label names exactly what the tap lifts: both kinds, only internet or only games.
    auto *unblock = new QPushButton(netShown && gamesShown ? qb("qb.stopAll")
                                    : netShown             ? qb("qb.unblockNet")
                                                           : qb("qb.unblockGames"),
                                    card);
    unblock->setObjectName(QStringLiteral("quickBlockPanel.unblock"));
    // The handlers run long after this function has returned, so they hold a pointer; the session
    // must outlive the card.
    SignedInSession *s = &session;
    QPointer<QWidget> panel(card);
    // The tap acts on the device as the store holds it then.
    QObject::connect(unblock, &QPushButton::clicked, card, [s, panel, deviceId, clock, netShown, gamesShown, unblock] {
        const ChildDevice *current = s->store().state().device(deviceId);
        if (!current)
            return;
        // Keeps a second tap from starting another save while this one runs.
        unblock->setEnabled(false);
        // The blocking state is computed for the time of the tap, while the two flags are those
        // the panel was built with, so the tap lifts what its label says.
        unblockWatchedKinds(panel, *s, *current, computeQuickBlockState(*current, clock()), netShown, gamesShown);
    });
    auto *manage = new QPushButton(qb("qb.manage"), card);
    manage->setObjectName(QStringLiteral("quickBlockPanel.manage"));
    setStyleRole(manage, QStringLiteral("text"));
    QObject::connect(manage, &QPushButton::clicked, card, [s, deviceId, card] {
        // Without a registered opener the tap has no effect.
        if (DeviceScreenOpener open = deviceScreen(deviceRuleScreens::quickBlockSheet))
            open(*s, deviceId, card->window());
    });
    buttons->addWidget(unblock);
    buttons->addWidget(manage);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return card;
}

QuickBlockBannerFrame *quickBlockPanelFrame(SignedInSession &session, const QString &deviceId, bool watchGames,
                                            bool watchInternet, RulesClock clock, QWidget *parent)
{
    SignedInSession *s = &session;
    // The builder gets the store from the frame but ignores it, since the session leads to the
    // same one. The frame passes games before internet.
    return new QuickBlockBannerFrame(
        session.store(), deviceId, watchGames, watchInternet,
        [s, clock](FamilyStore &, const QString &id, bool games, bool internet, QWidget *into) {
            return buildQuickBlockPanel(*s, id, games, internet, clock, into);
        },
        parent);
}
