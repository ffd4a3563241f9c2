#pragma once

#include "app/service/family_invitation.h"
#include "app/kit/component.h"

#include <QCoroTask>

class FamilyStore;
class SignedInSession;

// The first invitation to co-manage another family, above the home
// screen's body: who invites, with which access, accept and decline, and
// "+N" for the others waiting. Nothing (and no space) without invitations.
class PendingInvitationCard : public Component
{
    Q_OBJECT
public:
    explicit PendingInvitationCard(SignedInSession &session, QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }

    QCoro::Task<> answerInvitation(FamilyInvitation invitation, bool accept);

protected:
    void setupContent() override;

private:
    SignedInSession &m_session;
    FamilyStore &m_store;
    bool m_busy = false;
};
