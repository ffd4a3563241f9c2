#include "app/service/api/group_api.h"

#include "app/service/api/chat_api.h"
#include "app/service/api/route_call.h"
#include "app/service/record_json.h"

#include <QJsonArray>

QCoro::Task<QList<FamilyGroup>> GroupApi::groups(std::optional<QString> family) const
{
    const FamilyGroupList list = co_await groupList(std::move(family));
    co_return list.groups;
}

QCoro::Task<FamilyGroupList> GroupApi::groupList(std::optional<QString> family) const
{
    constexpr ServiceRoute route = ServiceRoute::groups;
    std::optional<ServiceQuery> query = familyQuery(family);
    const auto reply = co_await callRoute(mClient, route, QString(), std::nullopt, std::move(query));
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseFamilyGroupList(o, family); });
}

QCoro::Task<QString> GroupApi::create(QString name, QStringList parents, QStringList devices) const
{
    constexpr ServiceRoute route = ServiceRoute::groupCreate;
    const QJsonObject body{{QLatin1String("name"), name},
                           {QLatin1String("parents"), QJsonArray::fromStringList(parents)},
                           {QLatin1String("devices"), QJsonArray::fromStringList(devices)}};
    const auto reply = co_await callRoute(mClient, route, QString(), body);
    const QJsonObject o = replyObject(reply, route);
    const QJsonValue id = o.value(QLatin1String("id"));
    if (id.isDouble())
        co_return QString::number(id.toInteger());
    co_return replyText(o, "id", route);
}

QCoro::Task<> GroupApi::update(QString groupId, GroupChanges changes, std::optional<QString> family) const
{
    QJsonObject body;
    if (changes.name)
        body.insert(QLatin1String("name"), *changes.name);
    if (changes.parents)
        body.insert(QLatin1String("parents"), QJsonArray::fromStringList(*changes.parents));
    if (changes.devices)
        body.insert(QLatin1String("devices"), QJsonArray::fromStringList(*changes.devices));
    if (changes.declined)
        body.insert(QLatin1String("declined"), QJsonArray::fromStringList(*changes.declined));
    std::optional<ServiceQuery> query = familyQuery(family);
    co_await callRoute(mClient, ServiceRoute::groupUpdate, groupId, body, std::move(query));
}

QCoro::Task<> GroupApi::remove(QString groupId, std::optional<QString> family) const
{
    std::optional<ServiceQuery> query = familyQuery(family);
    co_await callRoute(mClient, ServiceRoute::groupDelete, groupId, std::nullopt, std::move(query));
}
