#include "app/family/pending_invitation_card.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/l10n/user_text.h"
#include "app/service/service_failure.h"
#include "app/kit/app_theme.h"
#include "app/family/family_membership_actions.h"
#include "app/kit/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PendingInvitationCard::PendingInvitationCard(SignedInSession &session, QWidget *parent)
    : Component(parent), m_session(session)
    , m_store(session.store())
{
    setObjectName(QStringLiteral("pendingInvitationCard"));
    QObject::connect(&m_store, &FamilyStore::changed, this, [this] { rebuild(); });
}

void PendingInvitationCard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(16, 8, 16, 8);
    if (m_store.state().invitations.isEmpty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    const FamilyInvitation invitation = m_store.state().invitations.first();

    auto *card = new QFrame(body());
    card->setObjectName(QStringLiteral("invitationFrame"));
    setStyleRole(card, QStringLiteral("invitation"));
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(QStringLiteral("✉"), card);
    setStyleRole(icon, QStringLiteral("brand"));
    head->addWidget(icon);
    auto *title = new QLabel(s.familyInvitationTitle(), card);
    title->setFont(appFont(TextStyle::invitationTitle, theme.body));
    head->addWidget(title, 1);
    if (m_store.state().invitations.size() > 1) {
        auto *more = new QLabel(QStringLiteral("+") + QString::number(m_store.state().invitations.size() - 1), card);
        more->setObjectName(QStringLiteral("invitationMore"));
        more->setProperty("kind", "secondary");
        head->addWidget(more);
    }
    column->addLayout(head);

    QString message = s.familyInvitationFrom(nameWithDetailLabel(invitation), memberRoleLabel(invitation.role).toLower());
    if (invitation.partial)
        message += QLatin1Char(' ') + s.familyInviteSomeDevices();
    if (!m_store.state().devices.isEmpty())
        message += QLatin1Char(' ') + s.familyJoinKeepsDevices();
    auto *text = new QLabel(message, card);
    text->setObjectName(QStringLiteral("invitationMessage"));
    text->setWordWrap(true);
    column->addWidget(text);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *decline = new QPushButton(s.requestDecline(), card);
    decline->setObjectName(QStringLiteral("invitationDecline"));
    auto *accept = new QPushButton(s.familyInvitationAccept(), card);
    accept->setObjectName(QStringLiteral("invitationAccept"));
    accept->setProperty("kind", "filled");
    decline->setEnabled(!m_busy);
    accept->setEnabled(!m_busy);
    buttons->addWidget(decline, 1);
    buttons->addWidget(accept, 1);
    column->addLayout(buttons);
    connect(decline, &QPushButton::clicked, this, [this, invitation] { startDetached(answerInvitation(invitation, false)); });
    connect(accept, &QPushButton::clicked, this, [this, invitation] { startDetached(answerInvitation(invitation, true)); });
}

QCoro::Task<> PendingInvitationCard::answerInvitation(FamilyInvitation invitation, bool accept)
{
    if (m_busy)
        co_return;
    // The snack bars go to the window the card is in now.
    QPointer<QWidget> host(window());
    QPointer<PendingInvitationCard> self(this);
    m_busy = true;
    rebuild();
    const QString inviter = nameWithDetailLabel(invitation);
    std::exception_ptr other;
    try {
        co_await respondToInvitation(m_session, invitation, accept);
        if (accept && host)
            showSnackBar(host, currentCatalogue().familyJoinedWith(inviter));
    } catch (const ServiceFailure &e) {
        // An expired or withdrawn invitation: the service says which.
        if (host)
            showSnackBar(host, serviceMessageText(e));
    } catch (...) {
        other = std::current_exception();
    }
    if (self) {
        m_busy = false;
        rebuild();
    }
    if (other)
        std::rethrow_exception(other);
}
