#pragma once

#include "app/service/family_invitation.h"
#include "app/kit/component.h"
#include "app/service/family_change.h"

#include <QCoroTask>

class FamilyStore;
class SignedInSession;
class FamilyInvitationListModel;
class QLabel;
class QPushButton;

// The first invitation to co-manage another family, above the home
// screen's body: who invites, with which access, accept and decline, and
// "+N" for the others waiting. Nothing (and no space) without invitations.
// Built once; it follows a list model of the invitations.
class PendingInvitationCard : public Component
{
    Q_OBJECT
public:
    explicit PendingInvitationCard(SignedInSession &session, QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }

    QCoro::Task<> answerInvitation(FamilyInvitation invitation, bool accept);

    FamilyInvitationListModel &model() const { return *m_model; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void applyChange(const FamilyChange &what);

    SignedInSession &m_session;
    FamilyStore &m_store;
    FamilyInvitationListModel *m_model;
    bool m_busy = false;
    QLabel *m_more = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_decline = nullptr;
    QPushButton *m_accept = nullptr;
};
