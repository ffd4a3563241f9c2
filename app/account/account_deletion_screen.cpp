/*
 * Builds the page on which a parent deletes their own account, and runs the deletion. setupContent
 * draws the page from m_confirmed, m_busy and m_error, so a state change is followed by a rebuild
 * instead of edits to live widgets. The button starts runAccountDeletion, a coroutine that asks
 * for the typed word, then for the local lock, and only then calls the services. The screen may be
 * closed during any of these waits, so the coroutine reaches it afterwards through a QPointer.
 */
#include "app/account/account_deletion_screen.h"

#include "app/account/default_identity_client.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/detached_task.h"
#include "app/l10n/user_text.h"
#include "app/service/api/account_api.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/service_pages.h"
#include "app/kit/snack_bar.h"
#include "app/kit/typed_confirm_dialog.h"
#include "app/kit/vertical_scroll_area.h"
#include "platform/identity/identity_client.h"
#include "platform/identity/identity_error.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace {
// One hook for the whole process, so a single setLockConfirm call serves each screen, whenever it
// was made. It starts empty, and runAccountDeletion skips the lock step while it is.
AccountDeletionScreen::LockConfirm &lockConfirm()
{
    static AccountDeletionScreen::LockConfirm confirm;
    return confirm;
}

QLabel *wrapped(const QString &text, const QString &tone, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    setStyleRole(label, tone);
    return label;
}
} // namespace

// Only a reference to `account` is kept, so the caller must keep that object alive longer than the
// screen.
AccountDeletionScreen::AccountDeletionScreen(const AccountApi &account, bool isOwner, QWidget *parent)
    : Screen(parent)
    , m_account(account)
    , m_isOwner(isOwner)
{
    setObjectName(QStringLiteral("accountDeletionScreen"));
}

// Replaces the hook for all screens; passing an empty function switches the lock step off again.
void AccountDeletionScreen::setLockConfirm(LockConfirm confirm)
{
    lockConfirm() = std::move(confirm);
}

// Looked up on each call, not stored. The card, the check for a repeated sentence and the typed
// dialog all use it, so they agree on the owner or co-manager wording.
QString AccountDeletionScreen::warning() const
{
    const S &s = currentCatalogue();
    return m_isOwner ? s.accountDeleteOwnerWarning() : s.accountDeleteCoManagerWarning();
}

void AccountDeletionScreen::setupContent()
{
    const S &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ScreenTopBar(this, s.accountDelete(), body()));
    auto *content = new QWidget;
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(12);

    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("deletionWarningCard"));
    setStyleRole(card, QStringLiteral("warningCard"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 14, 16, 14);
    auto *mark = wrapped(QStringLiteral("⚠"), QStringLiteral("error"), card);
    QFont markFont = theme.heading2;
    mark->setFont(markFont);
    cardRow->addWidget(mark, 0, Qt::AlignTop);
    auto *warningText = wrapped(warning(), QStringLiteral("error"), card);
    warningText->setObjectName(QStringLiteral("deletionWarning"));
    cardRow->addWidget(warningText, 1);
    list->addWidget(card);

    // The owner's warning already ends with it; say it once.
    if (!warning().contains(s.commonCannotBeUndone())) {
        auto *explanation = wrapped(s.commonCannotBeUndone(), QStringLiteral("secondary"), content);
        explanation->setObjectName(QStringLiteral("deletionExplanation"));
        list->addWidget(explanation);
    }
    auto *privacy = new QPushButton(s.legalPrivacyPolicy(), content);
    privacy->setObjectName(QStringLiteral("privacyLink"));
    privacy->setFlat(true);
    connect(privacy, &QPushButton::clicked, this, [] { openServicePage(QStringLiteral("privacy")); });
    // Without an alignment the flat button would stretch over the full row; AlignLeading also puts
    // it on the right in right-to-left layouts.
    list->addWidget(privacy, 0, Qt::AlignLeading);

    auto *acknowledge = new QCheckBox(s.accountDeleteUnderstandPermanent(), content);
    acknowledge->setObjectName(QStringLiteral("deletionAcknowledge"));
    // The tick is restored before the signal is connected. The other way round, restoring it would
    // emit toggled and schedule another rebuild, which would restore it again, without end.
    acknowledge->setChecked(m_confirmed);
    acknowledge->setEnabled(!m_busy);
    connect(acknowledge, &QCheckBox::toggled, this, [this](bool checked) {
        m_confirmed = checked;
        // The delete button reads m_confirmed only while it is being built, so it takes a rebuild
        // to enable or disable it.
        scheduleRebuild();
    });
    list->addWidget(acknowledge);

    if (m_error) {
        auto *error = wrapped(*m_error, QStringLiteral("error"), content);
        error->setObjectName(QStringLiteral("deletionError"));
        list->addWidget(error);
    }

    auto *remove = new QPushButton(content);
    remove->setObjectName(QStringLiteral("deleteAccountButton"));
    remove->setFixedHeight(52);
    // Needs the tick and no running deletion; the second condition keeps a further click from
    // starting a parallel run.
    remove->setEnabled(m_confirmed && !m_busy);
    setStyleRole(remove, QStringLiteral("solidDanger"));
    auto *buttonRow = new QHBoxLayout(remove);
    buttonRow->addStretch(1);
    if (m_busy) {
        auto *ring = new QProgressBar(remove);
        ring->setObjectName(QStringLiteral("deletionProgress"));
        // An empty range, 0 to 0, makes Qt show a busy indicator without a percentage.
        ring->setRange(0, 0);
        ring->setTextVisible(false);
        ring->setFixedSize(18, 18);
        buttonRow->addWidget(ring);
    } else {
        auto *icon = new QLabel(remove);
        icon->setObjectName(QStringLiteral("deletionIcon"));
        icon->setPixmap(appIcon(AppIconName::deleteBin, theme.onTint).pixmap(20, 20));
        // Lets clicks on the icon reach the button beneath. The ring goes without this, since the
        // button is disabled while the ring shows.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        buttonRow->addWidget(icon);
    }
    auto *label = new QLabel(s.accountDeletePermanently(), remove);
    setStyleRole(label, QStringLiteral("onTint semibold"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    buttonRow->addWidget(label);
    buttonRow->addStretch(1);
    connect(remove, &QPushButton::clicked, this, [this] { startDetached(runAccountDeletion()); });
    list->addWidget(remove);
    list->addStretch(1);
    outer->addWidget(verticalScrollArea(content, body()));
}

// The order of the steps matters: nothing is removed before both confirmations pass, and the
// family-service account goes first. If that removal throws, the identity user and the sign-in are
// untouched, so the parent can try again.
QCoro::Task<> AccountDeletionScreen::runAccountDeletion()
{
    QPointer<AccountDeletionScreen> self(this);
    const QString title = currentCatalogue().accountDelete();
    const bool typed = co_await confirmByTypingDelete(this, title, warning());
    if (!typed || !self)
        co_return;
    if (lockConfirm()) {
        const bool passed = co_await lockConfirm()(title, self.data());
        if (!passed || !self)
            co_return;
    }
    self->m_busy = true;
    // Clears the message of an earlier attempt, so a retry doesn't show it beside the progress
    // ring.
    self->m_error.reset();
    self->rebuild();

    IdentityClient &identity = defaultIdentityClient();
    const bool hadUser = identity.currentUser().has_value();
    std::optional<QString> error;
    try {
        co_await m_account.removeAccount();
        if (hadUser) {
            try {
                co_await identity.deleteUser();
            } catch (const IdentityError &) {
                // The family-service account is gone; signing out still follows.
            }
        }
        co_await identity.signOut();
        if (self) {
            Navigator *navigator = rootNavigator();
            // Prefers the navigator as the message's parent, because popToFirst is about to take
            // this screen away.
            showSnackBar(navigator ? static_cast<QWidget *>(navigator) : self.data(),
                         currentCatalogue().accountDeleteDone(), 4000);
            if (navigator)
                navigator->popToFirst();
        }
    } catch (const IdentityError &failure) {
        if (failure.code() == QLatin1String("requires-recent-login"))
            error = currentCatalogue().accountDeleteNeedsRecentSignIn();
        else
            error = failure.message().isEmpty() ? failure.code() : failure.message();
    } catch (const ServiceFailure &failure) {
        // A refusal shows what the service said.
        error = serviceMessageText(failure);
    } catch (const std::exception &) {
        // Has to be called inside the handler, as std::current_exception returns null outside one.
        // This general case comes last because the first matching handler wins.
        error = userText(std::current_exception());
    }
    // Reached after success as well as failure. The screen may have gone with popToFirst, hence
    // the new test; if it is still there, an empty `error` clears the message.
    if (self) {
        self->m_error = error;
        self->m_busy = false;
        self->rebuild();
    }
}
