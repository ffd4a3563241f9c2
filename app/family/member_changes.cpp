#include "app/family/member_changes.h"

#include "app/service/app_state_store.h"
#include "app/service/api/family_api.h"
#include "app/family/member_name_dialog.h"

#include <QPointer>

QCoro::Task<> setMemberName(AppStateStore &store, QString uid, QString name)
{
    return FamilyApi(store.client).setMemberName(std::move(uid), std::move(name));
}

QCoro::Task<> setMemberPermissions(AppStateStore &store, QString uid, FeatureSelection features)
{
    std::optional<QStringList> keys;
    if (features)
        keys = orderedFeatureKeys(*features);
    return FamilyApi(store.client).setMemberPermissions(std::move(uid), std::move(keys));
}

QCoro::Task<> setMemberScope(AppStateStore &store, QString uid, std::optional<AccessScope> scope)
{
    return FamilyApi(store.client).setMemberScope(std::move(uid), std::move(scope));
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
