#include "app/service/family_group.h"

#include <QJsonArray>

namespace {

QString requiredText(const QJsonObject &json, const char *key, const char *what)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isString())
        throw MalformedGroupsError(what);
    return v.toString();
}

QString text(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toString();
}

QJsonArray list(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toArray();
}

} // namespace

FamilyGroup parseFamilyGroup(const QJsonObject &json, bool canEdit, const std::optional<QString> &familyId)
{
    FamilyGroup g;
    g.id = requiredText(json, "id", "group without a text id");
    g.familyId = familyId;
    g.name = text(json, "name");
    for (const QJsonValue &p : list(json, "parents")) {
        const QJsonObject o = p.toObject();
        g.parents.append({requiredText(o, "uid", "group parent without a text uid"), text(o, "name")});
    }
    for (const QJsonValue &c : list(json, "children")) {
        const QJsonObject o = c.toObject();
        GroupChild child{text(o, "child"), {}};
        for (const QJsonValue &d : list(o, "devices"))
            child.deviceIds.append(requiredText(d.toObject(), "id", "group child device without a text id"));
        g.children.append(child);
    }
    for (const QJsonValue &p : list(json, "pending")) {
        const QJsonObject o = p.toObject();
        g.pending.append({requiredText(o, "id", "pending group device without a text id"), text(o, "name"), text(o, "child")});
    }
    g.joined = json.value(QLatin1String("joined")).toBool(true);
    g.canEdit = canEdit;
    const QJsonValue last = json.value(QLatin1String("last"));
    if (last.isObject())
        g.last = parseChatMessage(last.toObject());
    return g;
}

QList<FamilyGroup> parseFamilyGroups(const QJsonObject &reply, const std::optional<QString> &familyId)
{
    const bool canEdit = reply.value(QLatin1String("canEdit")) == QJsonValue(true);
    QList<FamilyGroup> groups;
    for (const QJsonValue &g : list(reply, "groups"))
        groups.append(parseFamilyGroup(g.toObject(), canEdit, familyId));
    return groups;
}
