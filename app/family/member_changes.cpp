/*
 * Sends single changes of a member through the session's family API; renameMember puts the name
 * dialog in front and skips the call when nothing changed.
 */
#include "app/family/member_changes.h"

#include "app/service/api/service_api.h"
#include "app/service/signed_in_session.h"
#include "app/family/member_name_dialog.h"

#include <QPointer>

QCoro::Task<> setMemberName(SignedInSession &session, QString uid, QString name)
{
    return session.api().family.setMemberName(std::move(uid), std::move(name));
}

QCoro::Task<> setMemberPermissions(SignedInSession &session, QString uid, FeatureSelection features)
{
    // Stays unset for no limit; an empty set would become an empty list, which is something else.
    std::optional<QStringList> keys;
    if (features)
        keys = orderedFeatureKeys(*features);
    return session.api().family.setMemberPermissions(std::move(uid), std::move(keys));
}

QCoro::Task<> setMemberScope(SignedInSession &session, QString uid, std::optional<AccessScope> scope)
{
    return session.api().family.setMemberScope(std::move(uid), std::move(scope));
}

QCoro::Task<bool> renameMember(QWidget *context, SignedInSession &session, QString uid, std::optional<QString> currentName)
{
    // The session can end while the dialog is open; the reference may be used again only after
    // this check.
    QPointer<SignedInSession> alive(&session);
    const QString current = currentName.value_or(QString());
    const std::optional<QString> entered = co_await askMemberName(context, current);
    if (!entered || !alive)
        co_return false;
    const QString name = entered->trimmed();
    if (name == current)
        co_return false;
    co_await setMemberName(session, uid, name);
    co_return true;
}
