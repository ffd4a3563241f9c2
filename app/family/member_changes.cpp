#include "app/family/member_changes.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "app/family/member_name_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

QCoro::Task<> putMember(SignedInSession &session, QString uid, QString field, QJsonValue value)
{
    QJsonObject body;
    body.insert(field, value);
    const QString path = QStringLiteral("/v1/family/members/") + uid;
    co_await session.client().serviceCall(QStringLiteral("PUT"), path, QJsonValue(body));
}

} // namespace

QCoro::Task<> setMemberName(SignedInSession &session, QString uid, QString name)
{
    co_await putMember(session, uid, QStringLiteral("name"), QJsonValue(name));
}

QCoro::Task<> setMemberPermissions(SignedInSession &session, QString uid, FeatureSelection features)
{
    QJsonValue perms(QJsonValue::Null);
    if (features)
        perms = QJsonArray::fromStringList(orderedFeatureKeys(*features));
    co_await putMember(session, uid, QStringLiteral("perms"), perms);
}

QCoro::Task<> setMemberScope(SignedInSession &session, QString uid, std::optional<AccessScope> scope)
{
    QJsonValue value(QJsonValue::Null);
    if (scope)
        value = accessScopeToJson(*scope);
    co_await putMember(session, uid, QStringLiteral("scope"), value);
}

QCoro::Task<bool> renameMember(QWidget *context, SignedInSession &session, QString uid, std::optional<QString> currentName)
{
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
