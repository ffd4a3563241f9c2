#include "app/family/family_membership_actions.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"

#include <QPointer>

QString memberRoleLabel(MemberRole role)
{
    const auto &s = currentCatalogue();
    switch (role) {
    case MemberRole::owner:
        return s.familyOwner();
    case MemberRole::full:
        return s.familyRoleFull();
    case MemberRole::view:
        return s.familyRoleViewOnly();
    }
    return s.familyRoleViewOnly();
}

QString nameWithDetailLabel(const FamilyInvitation &invitation)
{
    if (invitation.fromName && !invitation.fromName->isEmpty()) {
        if (invitation.fromEmail)
            return *invitation.fromName + QStringLiteral(" (") + *invitation.fromEmail + QLatin1Char(')');
        return *invitation.fromName;
    }
    return invitation.fromEmail.value_or(QStringLiteral("?"));
}

QCoro::Task<> respondToInvitation(SignedInSession &session, FamilyInvitation invitation, bool accept)
{
    QPointer<SignedInSession> alive(&session);
    std::exception_ptr failure;
    try {
        co_await session.api().family.answerInvitation(invitation.id, accept);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    session.store().removeInvitation(invitation.id);
    if (failure)
        std::rethrow_exception(failure);
    if (accept)
        co_await session.family().resetFamilyConnection();
}

QCoro::Task<> joinFamily(SignedInSession &session, QString code)
{
    QPointer<SignedInSession> alive(&session);
    co_await session.api().family.join(code);
    if (alive)
        co_await session.family().resetFamilyConnection();
}
