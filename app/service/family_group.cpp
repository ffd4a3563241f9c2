#include "app/service/family_group.h"

#include "app/service/record_json.h"

#include <QJsonArray>

using namespace recordjson;

namespace {

QString requiredText(const QJsonObject &json, const char *key, const char *what)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isString())
        throw MalformedGroupsError(what);
    return v.toString();
}

// The objects of a list member: absent or null is empty; anything but a
// list of objects fails the read.
QList<QJsonObject> objects(const QJsonObject &json, const char *key)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : listOrEmpty(json, Key(key))) {
        if (!v.isObject())
            throwType(Key(key), "a list of objects");
        out.append(v.toObject());
    }
    return out;
}

} // namespace

FamilyGroup parseFamilyGroup(const QJsonObject &json, bool canEdit, const std::optional<QString> &familyId)
{
    FamilyGroup g;
    g.id = requiredText(json, "id", "group without a text id");
    g.familyId = familyId;
    g.name = textOr(json, Key("name"));
    for (const QJsonObject &o : objects(json, "parents"))
        g.parents.append({requiredText(o, "uid", "group parent without a text uid"), textOr(o, Key("name"))});
    for (const QJsonObject &o : objects(json, "children")) {
        GroupChild child{textOr(o, Key("child")), {}};
        for (const QJsonObject &d : objects(o, "devices"))
            child.deviceIds.append(requiredText(d, "id", "group child device without a text id"));
        g.children.append(child);
    }
    for (const QJsonObject &o : objects(json, "pending"))
        g.pending.append({requiredText(o, "id", "pending group device without a text id"), textOr(o, Key("name")),
                          textOr(o, Key("child"))});
    g.joined = boolOr(json, Key("joined"), true);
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
    for (const QJsonObject &g : objects(reply, "groups"))
        groups.append(parseFamilyGroup(g, canEdit, familyId));
    return groups;
}

FamilyGroupList parseFamilyGroupList(const QJsonObject &reply, const std::optional<QString> &familyId)
{
    FamilyGroupList list;
    list.canEdit = reply.value(QLatin1String("canEdit")) == QJsonValue(true);
    list.me = optText(reply, Key("me"));
    list.groups = parseFamilyGroups(reply, familyId);
    if (const auto candidates = optObject(reply, Key("candidates"))) {
        for (const QJsonObject &p : objects(*candidates, "parents"))
            list.candidates.parents.append({requiredText(p, "uid", "candidate parent without a text uid"), textOr(p, Key("name"))});
        for (const QJsonObject &d : objects(*candidates, "devices"))
            list.candidates.devices.append({requiredText(d, "id", "candidate device without a text id"), textOr(d, Key("name")),
                                            textOr(d, Key("child")), textOr(d, Key("platform"))});
    }
    return list;
}

QStringList groupMemberNames(const FamilyGroup &group)
{
    QStringList names;
    for (const GroupParent &p : group.parents)
        names << p.name;
    for (const GroupChild &c : group.children)
        names << c.childName;
    return names;
}

bool isGroupMember(const FamilyGroup &group, const std::optional<QString> &me)
{
    if (group.joined)
        return true;
    for (const GroupParent &p : group.parents) {
        if (me && p.uid == *me)
            return true;
    }
    return false;
}
