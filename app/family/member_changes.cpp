#include "app/family/member_changes.h"

#include "app/service/app_state_store.h"
#include "app/service/service_client.h"
#include "app/family/member_name_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

QCoro::Task<> putMember(AppStateStore &store, QString uid, QString field, QJsonValue value)
{
    QJsonObject body;
    body.insert(field, value);
    const QString path = QStringLiteral("/v1/family/members/") + uid;
    co_await store.client.serviceCall(QStringLiteral("PUT"), path, QJsonValue(body));
}

} // namespace

QCoro::Task<> setMemberName(AppStateStore &store, QString uid, QString name)
{
    co_await putMember(store, uid, QStringLiteral("name"), QJsonValue(name));
}

QCoro::Task<> setMemberPermissions(AppStateStore &store, QString uid, FeatureSelection features)
{
    QJsonValue perms(QJsonValue::Null);
    if (features)
        perms = QJsonArray::fromStringList(orderedFeatureKeys(*features));
    co_await putMember(store, uid, QStringLiteral("perms"), perms);
}

QCoro::Task<> setMemberScope(AppStateStore &store, QString uid, std::optional<AccessScope> scope)
{
    QJsonValue value(QJsonValue::Null);
    if (scope)
        value = accessScopeToJson(*scope);
    co_await putMember(store, uid, QStringLiteral("scope"), value);
}

QCoro::Task<bool> renameMember(QWidget *context, AppStateStore &store, QString uid, std::optional<QString> currentName)
{
    QPointer<AppStateStore> alive(&store);
    const QString current = currentName.value_or(QString());
    const std::optional<QString> entered = co_await askMemberName(context, current);
    if (!entered || !alive)
        co_return false;
    const QString name = entered->trimmed();
    if (name == current)
        co_return false;
    co_await setMemberName(store, uid, name);
    co_return true;
}
