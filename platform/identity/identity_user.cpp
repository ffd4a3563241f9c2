#include "platform/identity/identity_user.h"

#include <QJsonArray>

namespace {

QDateTime fromMillisText(const QJsonValue &value)
{
    bool ok = false;
    const qint64 ms = value.isDouble() ? qint64(value.toDouble()) : value.toString().toLongLong(&ok);
    if (!value.isDouble() && !ok)
        return {};
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

IdentityUser IdentityUser::fromLookupJson(const QJsonObject &user)
{
    IdentityUser result;
    result.uid = user.value(QLatin1String("localId")).toString();
    result.email = user.value(QLatin1String("email")).toString();
    result.emailVerified = user.value(QLatin1String("emailVerified")).toBool();
    result.displayName = user.value(QLatin1String("displayName")).toString();
    for (const QJsonValue &info : user.value(QLatin1String("providerUserInfo")).toArray()) {
        const QString id = info.toObject().value(QLatin1String("providerId")).toString();
        if (!id.isEmpty() && !result.providerIds.contains(id))
            result.providerIds.append(id);
    }
    result.creationTime = fromMillisText(user.value(QLatin1String("createdAt")));
    return result;
}

QJsonObject IdentityUser::toJson() const
{
    QJsonArray providers;
    for (const QString &id : providerIds)
        providers.append(QJsonObject{{QLatin1String("providerId"), id}});
    QJsonObject json{
        {QLatin1String("localId"), uid},
        {QLatin1String("email"), email},
        {QLatin1String("emailVerified"), emailVerified},
        {QLatin1String("displayName"), displayName},
        {QLatin1String("providerUserInfo"), providers},
    };
    if (creationTime.isValid())
        json.insert(QLatin1String("createdAt"), QString::number(creationTime.toMSecsSinceEpoch()));
    return json;
}
