#include "app/family/family_membership_actions.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/app_state_store.h"
#include "app/service/family_operations.h"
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

QCoro::Task<> resetFamilyState(AppStateStore &store)
{
    store.loadError.reset();
    co_await resetFamilyConnection(store);
}

QCoro::Task<> respondToInvitation(AppStateStore &store, FamilyInvitation invitation, bool accept)
{
    QPointer<AppStateStore> alive(&store);
    const QString path = QStringLiteral("/v1/family/invitations/") + invitation.id
                         + (accept ? QStringLiteral("/accept") : QStringLiteral("/decline"));
    std::exception_ptr failure;
    try {
        co_await store.client.serviceCall(QStringLiteral("POST"), path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    store.invitations.removeIf([&](const FamilyInvitation &i) { return i.id == invitation.id; });
    store.notify();
    if (failure)
        std::rethrow_exception(failure);
    if (accept)
        co_await resetFamilyState(store);
}

QCoro::Task<> joinFamily(AppStateStore &store, QString code)
{
    QPointer<AppStateStore> alive(&store);
    QJsonObject body;
    body.insert(QLatin1String("code"), code);
    co_await store.client.serviceCall(QStringLiteral("POST"), QStringLiteral("/v1/family/join"), body);
    if (alive)
        co_await resetFamilyState(store);
}
