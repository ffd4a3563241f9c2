#include "app/family/pending_invitation_card.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/l10n/user_text.h"
#include "app/service/service_failure.h"
#include "app/kit/app_theme.h"
#include "app/family/family_invitation_list_model.h"
#include "app/family/family_membership_actions.h"
#include "app/kit/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

PendingInvitationCard::PendingInvitationCard(SignedInSession &session, QWidget *parent)
    : Component(parent), m_session(session), m_store(session.store()), m_model(new FamilyInvitationListModel(this))
{
    setObjectName(QStringLiteral("pendingInvitationCard"));
    connect(&m_store, &FamilyStore::changed, this, &PendingInvitationCard::applyChange);
    // The card shows the model's first row and the number of the others.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { refresh(); });
    connect(m_model, &QAbstractItemModel::rowsMoved, this, [this] { refresh(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    m_model->setItems(m_store.state().invitations);
}

void PendingInvitationCard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(16, 8, 16, 8);
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();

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
    m_more = new QLabel(card);
    m_more->setObjectName(QStringLiteral("invitationMore"));
    m_more->setProperty("kind", "secondary");
    head->addWidget(m_more);
    column->addLayout(head);

    m_message = new QLabel(card);
    m_message->setObjectName(QStringLiteral("invitationMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_decline = new QPushButton(s.requestDecline(), card);
    m_decline->setObjectName(QStringLiteral("invitationDecline"));
    m_accept = new QPushButton(s.familyInvitationAccept(), card);
    m_accept->setObjectName(QStringLiteral("invitationAccept"));
    m_accept->setProperty("kind", "filled");
    buttons->addWidget(m_decline, 1);
    buttons->addWidget(m_accept, 1);
    column->addLayout(buttons);
    // Each answers the invitation shown when it is pressed.
    connect(m_decline, &QPushButton::clicked, this, [this] {
        if (m_model->rowCount() > 0)
            startDetached(answerInvitation(m_model->at(0), false));
    });
    connect(m_accept, &QPushButton::clicked, this, [this] {
        if (m_model->rowCount() > 0)
            startDetached(answerInvitation(m_model->at(0), true));
    });
}

void PendingInvitationCard::applyChange(const FamilyChange &what)
{
    if (what.invitations)
        m_model->setItems(m_store.state().invitations);
    // The message mentions the devices kept on joining.
    if (what.deviceList)
        refresh();
}

void PendingInvitationCard::apply()
{
    const int count = m_model->rowCount();
    setVisible(count > 0);
    if (count == 0)
        return;
    const auto &s = currentCatalogue();
    const FamilyInvitation &invitation = m_model->at(0);
    m_more->setVisible(count > 1);
    m_more->setText(QStringLiteral("+") + QString::number(count - 1));
    QString message = s.familyInvitationFrom(nameWithDetailLabel(invitation), memberRoleLabel(invitation.role).toLower());
    if (invitation.partial)
        message += QLatin1Char(' ') + s.familyInviteSomeDevices();
    if (!m_store.state().devices.isEmpty())
        message += QLatin1Char(' ') + s.familyJoinKeepsDevices();
    if (m_message->text() != message)
        m_message->setText(message);
    m_decline->setEnabled(!m_busy);
    m_accept->setEnabled(!m_busy);
}

QCoro::Task<> PendingInvitationCard::answerInvitation(FamilyInvitation invitation, bool accept)
{
    if (m_busy)
        co_return;
    // The snack bars go to the window the card is in now.
    QPointer<QWidget> host(window());
    QPointer<PendingInvitationCard> self(this);
    m_busy = true;
    refresh();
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
        refresh();
    }
    if (other)
        std::rethrow_exception(other);
}
