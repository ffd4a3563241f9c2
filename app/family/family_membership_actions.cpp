#include "app/family/family_membership_actions.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/family_sync.h"
#include "app/service/service_client.h"

#include <QJsonObject>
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

QCoro::Task<> resetFamilyState(SignedInSession &session)
{
    session.store().setLoadError(std::nullopt);
    co_await session.family().resetConnection();
}

QCoro::Task<> respondToInvitation(SignedInSession &session, FamilyInvitation invitation, bool accept)
{
    QPointer<SignedInSession> alive(&session);
    const QString path = QStringLiteral("/v1/family/invitations/") + invitation.id
                         + (accept ? QStringLiteral("/accept") : QStringLiteral("/decline"));
    std::exception_ptr failure;
    try {
        co_await session.client().serviceCall(QStringLiteral("POST"), path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    session.store().removeInvitation(invitation.id);
    if (failure)
        std::rethrow_exception(failure);
    if (accept)
        co_await resetFamilyState(session);
}

QCoro::Task<> joinFamily(SignedInSession &session, QString code)
{
    QPointer<SignedInSession> alive(&session);
    QJsonObject body;
    body.insert(QLatin1String("code"), code);
    co_await session.client().serviceCall(QStringLiteral("POST"), QStringLiteral("/v1/family/join"), body);
    if (alive)
        co_await resetFamilyState(session);
}
