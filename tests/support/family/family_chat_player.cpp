/*
 * Answers the group and chat requests of the family-service double out of one JSON object in the
 * served state, which a test can read and edit. Handlers look a group up with findGroup(), change
 * a copy and write it back with storeGroup() or append(), because nested JSON values are copies.
 * Sent messages are stored first and then go through answerSent(), which times the reply and the
 * realtime copy by the send options. Messages written for a child or another parent skip those
 * options and are stored and pushed directly. Sent, child and added messages draw their ids from
 * one counter, so ids do not collide across group and device chats.
 */
#include "tests/support/family/family_chat_player.h"

#include <QDateTime>
#include <QTimer>
#include <QUuid>

#include <functional>

namespace {

QString now()
{
    // Milliseconds keep apart the times of messages written within the same second; the seeded
    // times from ago() have whole seconds.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Counts back from the moment of the call, so ago(90) is 5400 seconds earlier and the seeded
// history looks recent on whatever day a test runs.
QString ago(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODate);
}

// Builds the one message shape shared by seeds and sends. An empty groupId or a null uid leaves
// its key out altogether, so a device chat message has no "groupId" and a child's message has no
// "uid".
QJsonObject message(qint64 id, const QString &groupId, const QString &from, const QJsonValue &uid, const QString &by,
                    const QString &text, const QString &at)
{
    QJsonObject m{{"id", id}, {"from", from}, {"by", by}, {"text", text}, {"at", at}};
    if (!groupId.isEmpty())
        m.insert("groupId", groupId);
    if (!uid.isNull())
        m.insert("uid", uid);
    return m;
}

// A value that is missing or not an array gives an empty list, so callers can pass an optional
// body key without checking it first.
QStringList texts(const QJsonValue &list)
{
    QStringList out;
    for (const QJsonValue &v : list.toArray())
        out << v.toString();
    return out;
}

} // namespace

// Builds a fresh object on each call with fixed ids and names. Groups, chats and candidates refer
// to each other by these ids, so a changed id must be changed in each place.
QJsonObject FamilyChatPlayer::seededGroups()
{
    const QJsonArray ownGroups{
        QJsonObject{{"id", "grp-home"},
                    {"name", "Whole family"},
                    {"parents", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}},
                                           QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}}}},
                    {"children", QJsonArray{QJsonObject{{"child", "Minh"}, {"devices", QJsonArray{QJsonObject{{"id", "dev-pc-minh"}}}}},
                                            QJsonObject{{"child", "Lan"}, {"devices", QJsonArray{QJsonObject{{"id", "dev-phone-lan"}}}}}}},
                    {"pending", QJsonArray{QJsonObject{{"id", "dev-tablet-lan"}, {"name", "Lan's tablet"}, {"child", "Lan"}}}}},
        QJsonObject{{"id", "grp-parents"},
                    {"name", "Parents"},
                    {"parents", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}},
                                           QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}}}}},
    };
    const QJsonObject chats{
        {"grp-home", QJsonArray{message(1, "grp-home", "parent", "parent-2", "Hoa", "Dinner at seven tonight!", ago(90)),
                                message(2, "grp-home", "child", QJsonValue::Null, "Minh", "Can we have pizza?", ago(85)),
                                message(3, "grp-home", "parent", "parent-1", "Parent", "Pizza it is.", ago(80))}},
        {"grp-parents", QJsonArray{message(4, "grp-parents", "parent", "parent-2", "Hoa", "Lan's exam is on Friday.", ago(300))}},
        {"grp-tran", QJsonArray{message(5, "grp-tran", "parent", "parent-9", "Bao", "Welcome to the cousins' group", ago(600))}},
    };
    const QJsonObject deviceChats{
        {"dev-pc-minh", QJsonArray{message(6, QString(), "parent", QJsonValue::Null, "Parent", "Homework first, then games.", ago(60)),
                                   message(7, QString(), "child", QJsonValue::Null, "Minh", "OK, almost done!", ago(58))}},
    };
    const QJsonObject shared{
        {"fam-tran", QJsonObject{{"canEdit", false},
                                 {"groups", QJsonArray{QJsonObject{{"id", "grp-tran"}, {"name", "Cousins"}, {"joined", true},
                                                                   {"parents", QJsonArray{QJsonObject{{"uid", "parent-9"}, {"name", "Bao"}},
                                                                                          QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}}}}},
                                                       QJsonObject{{"id", "grp-tran-private"}, {"name", "Not mine"}, {"joined", false}}}}}},
    };
    const QJsonObject candidates{
        {"parents", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}}, QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}}}},
        {"devices", QJsonArray{QJsonObject{{"id", "dev-pc-minh"}, {"name", "Minh's PC"}, {"child", "Minh"}, {"platform", "windows"}},
                               QJsonObject{{"id", "dev-phone-lan"}, {"name", "Lan's phone"}, {"child", "Lan"}, {"platform", "android"}},
                               QJsonObject{{"id", "dev-tablet-lan"}, {"name", "Lan's tablet"}, {"child", "Lan"}, {"platform", "ios"}}}},
    };
    // The seeded messages use ids 1 to 7; starting the counter at 100 leaves room for more seeds
    // without a clash.
    return {{"canEdit", true}, {"me", "parent-1"},   {"groups", ownGroups},     {"candidates", candidates},
            {"shared", shared}, {"chats", chats},    {"deviceChats", deviceChats}, {"nextId", 100}};
}

// Each handler holds a bare this pointer, so the player has to be alive whenever the service runs
// one of these routes.
FamilyChatPlayer::FamilyChatPlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), mService(service)
{
    using std::placeholders::_1;
    mService.route("GET", QStringLiteral("/v1/groups"), std::bind(&FamilyChatPlayer::listGroups, this, _1));
    mService.route("POST", QStringLiteral("/v1/groups"), std::bind(&FamilyChatPlayer::createGroup, this, _1));
    mService.route("PUT", QStringLiteral("/v1/groups/*"), std::bind(&FamilyChatPlayer::updateGroup, this, _1));
    mService.route("DELETE", QStringLiteral("/v1/groups/*"), std::bind(&FamilyChatPlayer::deleteGroup, this, _1));
    mService.route("GET", QStringLiteral("/v1/groups/*/chat"), std::bind(&FamilyChatPlayer::groupHistory, this, _1));
    mService.route("POST", QStringLiteral("/v1/groups/*/chat"), std::bind(&FamilyChatPlayer::sendToGroup, this, _1));
    mService.route("GET", QStringLiteral("/v1/devices/*/chat"), std::bind(&FamilyChatPlayer::deviceHistory, this, _1));
    mService.route("POST", QStringLiteral("/v1/devices/*/chat"), std::bind(&FamilyChatPlayer::sendToDevice, this, _1));
}

// Seeds on first use and only while the object is empty, so a state that a test put there
// beforehand stays. The reference points into the served state: an insert through it changes what
// the next request sees.
QJsonObject &FamilyChatPlayer::groups()
{
    if (mService.state().groups.isEmpty())
        mService.state().groups = seededGroups();
    return mService.state().groups;
}

qint64 FamilyChatPlayer::nextMessageId()
{
    // A state without "nextId" starts at 100. The raised number is stored at once: the first call
    // returns 100 and leaves 101 behind.
    const qint64 id = groups().value("nextId").toInteger(100);
    groups().insert("nextId", id + 1);
    return id;
}

// Reads the state as it stands, without the seeding that groups() does. An unknown kind or id
// gives an empty array rather than an error.
QJsonArray FamilyChatPlayer::history(const QString &kind, const QString &id) const
{
    return mService.state().groups.value(kind).toObject().value(id).toArray();
}

void FamilyChatPlayer::append(const QString &kind, const QString &id, const QJsonObject &m)
{
    // value() hands out copies, so the list goes back into its map and the map back into the
    // state; leaving out either insert would lose the message. An id without a history starts a
    // new list.
    QJsonObject all = groups().value(kind).toObject();
    QJsonArray list = all.value(id).toArray();
    list.append(m);
    all.insert(id, list);
    groups().insert(kind, all);
}

// Searches the own groups first, then each shared family. `family` is written only on a match in a
// shared family, so a caller passes in an empty string and reads "still empty" as the own family.
// No match gives an empty object, which callers test with isEmpty().
QJsonObject FamilyChatPlayer::findGroup(const QString &id, QString *family) const
{
    const QJsonObject &state = mService.state().groups;
    for (const QJsonValue &g : state.value("groups").toArray()) {
        if (g.toObject().value("id").toString() == id)
            return g.toObject();
    }
    const QJsonObject shared = state.value("shared").toObject();
    for (auto it = shared.begin(); it != shared.end(); ++it) {
        for (const QJsonValue &g : it.value().toObject().value("groups").toArray()) {
            if (g.toObject().value("id").toString() == id) {
                if (family)
                    *family = it.key();
                return g.toObject();
            }
        }
    }
    return {};
}

// Replaces the group with the same id in place, which keeps the list order, or appends it when the
// id is new. It writes to the own family's list only, so a shared group must not be passed in.
void FamilyChatPlayer::storeGroup(const QJsonObject &group)
{
    QJsonArray list = groups().value("groups").toArray();
    const QString id = group.value("id").toString();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value("id").toString() == id) {
            list.replace(i, group);
            groups().insert("groups", list);
            return;
        }
    }
    list.append(group);
    groups().insert("groups", list);
}

FamilyReply FamilyChatPlayer::listGroups(const FamilyRequest &request)
{
    const QString family = request.queryValue("family");
    // The list refusal concerns the own family alone; a request naming a shared family goes on to
    // the checks further down.
    if (family.isEmpty() && mListRefusal)
        return FamilyReply::error(400, *mListRefusal);
    if (family.isEmpty()) {
        QJsonObject reply;
        // A key that the state lacks yields an undefined value, and inserting that adds nothing,
        // so the reply leaves the key out too.
        for (const char *key : {"canEdit", "me", "candidates"})
            reply.insert(QLatin1String(key), groups().value(QLatin1String(key)));
        // Each group with its newest message.
        QJsonArray list;
        for (const QJsonValue &g : groups().value("groups").toArray()) {
            QJsonObject group = g.toObject();
            const QJsonArray chat = history("chats", group.value("id").toString());
            // "last" goes into the reply's copy and not into the state. With the seeds, "grp-home"
            // shows message 3 and "grp-parents" message 4; a group without messages gets no
            // "last".
            if (!chat.isEmpty())
                group.insert("last", chat.last());
            list.append(group);
        }
        reply.insert("groups", list);
        return FamilyReply::json(reply);
    }
    // Checked before the family is looked up, so a listed name is refused with 500 even when the
    // state does not know it.
    if (mRefusedFamilies.contains(family))
        return FamilyReply::error(500, QStringLiteral("That family's groups cannot be read now."));
    const QJsonObject shared = groups().value("shared").toObject().value(family).toObject();
    if (shared.isEmpty())
        return FamilyReply::error(404, QStringLiteral("No such family."));
    // A shared family is answered just as it is stored, with no "last" added to its groups.
    return FamilyReply::json(shared);
}

// The children entries of a group for the chosen device ids, from the
// candidates (ids outside them are kept under an unnamed child).
static QJsonArray childrenFor(const QJsonObject &state, const QStringList &deviceIds)
{
    QJsonArray children;
    // The map sorts by child name, so the order of first appearance is kept separately. The ids
    // "dev-phone-lan", "dev-pc-minh", "dev-tablet-lan" give Lan with the phone and the tablet,
    // then Minh with the PC.
    QStringList order;
    QMap<QString, QJsonArray> byChild;
    for (const QString &id : deviceIds) {
        QString child;
        for (const QJsonValue &d : state.value("candidates").toObject().value("devices").toArray()) {
            if (d.toObject().value("id").toString() == id)
                child = d.toObject().value("child").toString();
        }
        if (!order.contains(child))
            order << child;
        byChild[child].append(QJsonObject{{"id", id}});
    }
    for (const QString &child : order)
        children.append(QJsonObject{{"child", child}, {"devices", byChild.value(child)}});
    return children;
}

// Looks each name up among the candidates; a uid that is not there stays in the list with an empty
// name.
static QJsonArray parentsFor(const QJsonObject &state, const QStringList &uids)
{
    QJsonArray parents;
    for (const QString &uid : uids) {
        QString name;
        for (const QJsonValue &p : state.value("candidates").toObject().value("parents").toArray()) {
            if (p.toObject().value("uid").toString() == uid)
                name = p.toObject().value("name").toString();
        }
        parents.append(QJsonObject{{"uid", uid}, {"name", name}});
    }
    return parents;
}

FamilyReply FamilyChatPlayer::createGroup(const FamilyRequest &request)
{
    const QJsonObject body = request.json().toObject();
    // Trimming comes before the check, so a name of blanks alone is refused as well.
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty())
        return FamilyReply::error(400, QStringLiteral("A group needs a name."));
    // Id128 writes the UUID as 32 hex digits without braces or dashes, so the id is "grp-" and the
    // first eight of them.
    const QString id = QStringLiteral("grp-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    storeGroup({{"id", id},
                {"name", name},
                {"parents", parentsFor(groups(), texts(body.value("parents")))},
                {"children", childrenFor(groups(), texts(body.value("devices")))}});
    // The frame carries no group data, just the news that groups changed; it goes out after the
    // state is stored, so a client that reads the list on receiving it finds the new group.
    mService.realtime().push(QJsonObject{{"t", "groups"}});
    return FamilyReply::json(QJsonObject{{"id", id}});
}

// Changes the parts named in the body and leaves the others as they were. The group is a copy
// until storeGroup(), so the refusals above that call leave the state untouched.
FamilyReply FamilyChatPlayer::updateGroup(const FamilyRequest &request)
{
    QString family;
    QJsonObject group = findGroup(request.segment(2), &family);
    if (group.isEmpty())
        return FamilyReply::error(404, QStringLiteral("No such group."));
    // A filled-in family means the group was found in a shared one, which is refused whatever the
    // own "canEdit" says.
    if (!family.isEmpty() || !groups().value("canEdit").toBool())
        return FamilyReply::error(403, QStringLiteral("Only the family owner can change groups."));
    const QJsonObject body = request.json().toObject();
    if (body.contains("name"))
        group.insert("name", body.value("name").toString());
    if (body.contains("parents"))
        group.insert("parents", parentsFor(groups(), texts(body.value("parents"))));
    // Collects the device ids that stop waiting: those now chosen as members and those declined.
    // For "grp-home", sending "devices" with "dev-pc-minh" and "dev-tablet-lan" puts the tablet
    // among Lan's devices and empties "pending".
    QStringList dropped;
    if (body.contains("devices")) {
        const QStringList devices = texts(body.value("devices"));
        group.insert("children", childrenFor(groups(), devices));
        dropped = devices;
    }
    dropped += texts(body.value("declined"));
    QJsonArray pending;
    for (const QJsonValue &p : group.value("pending").toArray()) {
        if (!dropped.contains(p.toObject().value("id").toString()))
            pending.append(p);
    }
    // Written even when nothing was waiting, so a group that had no "pending" has an empty array
    // after its first update.
    group.insert("pending", pending);
    storeGroup(group);
    mService.realtime().push(QJsonObject{{"t", "groups"}});
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

// Looks through the own groups alone, so the id of a shared group gets 404 here, where
// updateGroup() answers 403.
FamilyReply FamilyChatPlayer::deleteGroup(const FamilyRequest &request)
{
    const QString id = request.segment(2);
    QJsonArray kept;
    bool found = false;
    for (const QJsonValue &g : groups().value("groups").toArray()) {
        if (g.toObject().value("id").toString() == id)
            found = true;
        else
            kept.append(g);
    }
    if (!found)
        return FamilyReply::error(404, QStringLiteral("No such group."));
    groups().insert("groups", kept);
    // The history goes with the group; otherwise its messages would stay in the state under an id
    // that no longer has a group.
    QJsonObject chats = groups().value("chats").toObject();
    chats.remove(id);
    groups().insert("chats", chats);
    mService.realtime().push(QJsonObject{{"t", "groups"}});
    return FamilyReply::empty();
}

FamilyReply FamilyChatPlayer::groupHistory(const FamilyRequest &request)
{
    // A known group without messages is answered with an empty array; 404 is for an unknown id.
    if (findGroup(request.segment(2)).isEmpty())
        return FamilyReply::error(404, QStringLiteral("No such group."));
    return FamilyReply::json(history("chats", request.segment(2)));
}

// Callers store the message before they come here, so a history request finds it whether the copy
// is pushed before, after or not at all. A family sends the copy to that shared family's channel;
// nullopt stands for the own one.
FamilyReply FamilyChatPlayer::answerSent(const QJsonObject &stored, const QJsonObject &frame, const std::optional<QString> &family)
{
    if (mSend.push == Push::before) {
        mService.realtime().push(frame, family);
        ++mCopiesPushed;
    }
    FamilyReply reply = FamilyReply::json(stored);
    reply.delayed(mSend.delayMs);
    if (mSend.push == Push::after) {
        // Goes with the player, so a copy never lands in a later test.
        QTimer::singleShot(mSend.delayMs + 150, this, [this, frame, family] {
            mService.realtime().push(frame, family);
            ++mCopiesPushed;
        });
    }
    return reply;
}

FamilyReply FamilyChatPlayer::sendToGroup(const FamilyRequest &request)
{
    // Comes first, so a refused message takes no id and leaves no trace in the history. The
    // refusal holds for further sends, to groups and devices alike, until the test resets it.
    if (mSend.refusal)
        return FamilyReply::error(400, *mSend.refusal);
    const QString id = request.segment(2);
    QString family;
    if (findGroup(id, &family).isEmpty())
        return FamilyReply::error(404, QStringLiteral("No such group."));
    const QString text = request.json().toObject().value("text").toString();
    const QString me = groups().value("me").toString();
    const QJsonObject m = message(nextMessageId(), id, "parent", me, QStringLiteral("Parent"), text, now());
    append("chats", id, m);
    // For "grp-tran" the family is "fam-tran"; an own group leaves it empty and becomes nullopt.
    return answerSent(m, QJsonObject{{"t", "gchat"}, {"message", m}}, family.isEmpty() ? std::nullopt : std::optional<QString>(family));
}

FamilyReply FamilyChatPlayer::deviceHistory(const FamilyRequest &request)
{
    // The device id is not checked, so a device without a chat gets an empty array.
    return FamilyReply::json(history("deviceChats", request.segment(2)));
}

FamilyReply FamilyChatPlayer::sendToDevice(const FamilyRequest &request)
{
    if (mSend.refusal)
        return FamilyReply::error(400, *mSend.refusal);
    const QString id = request.segment(2);
    if (mService.state().device(id).isEmpty())
        return FamilyReply::error(404, QStringLiteral("No such device."));
    const QString text = request.json().toObject().value("text").toString();
    QJsonObject m = message(nextMessageId(), QString(), "parent", QJsonValue::Null, QStringLiteral("Parent"), text, now());
    // message() has no field for a device, so the id is added here, before the message is stored
    // and pushed, and both copies carry it.
    m.insert("deviceId", id);
    append("deviceChats", id, m);
    return answerSent(m, QJsonObject{{"t", "chat"}, {"message", m}}, std::nullopt);
}

// Takes the writer's name from the served device. The send options play no part: the push is
// immediate and does not count in copiesPushed().
QJsonObject FamilyChatPlayer::childSays(const QString &deviceId, const QString &text)
{
    const QJsonObject device = mService.state().device(deviceId);
    QJsonObject m = message(nextMessageId(), QString(), "child", QJsonValue::Null, device.value("childName").toString(), text, now());
    m.insert("deviceId", deviceId);
    append("deviceChats", deviceId, m);
    mService.realtime().push(QJsonObject{{"t", "chat"}, {"message", m}});
    return m;
}

QJsonObject FamilyChatPlayer::childSaysInGroup(const QString &groupId, const QString &childName, const QString &text)
{
    return addGroupMessage(groupId, {{"from", "child"}, {"by", childName}, {"text", text}});
}

// `fields` is taken as given, except that "id" and "groupId" are set here over whatever it holds.
// "at" is filled in only when absent, so a test can date a message itself. With push false the
// message is stored silently and shows up on the next read of the history.
QJsonObject FamilyChatPlayer::addGroupMessage(const QString &groupId, const QJsonObject &fields, bool push)
{
    QJsonObject m = fields;
    m.insert("id", nextMessageId());
    m.insert("groupId", groupId);
    if (!m.contains("at"))
        m.insert("at", now());
    append("chats", groupId, m);
    QString family;
    findGroup(groupId, &family);
    if (push)
        mService.realtime().push(QJsonObject{{"t", "gchat"}, {"message", m}}, family.isEmpty() ? std::nullopt : std::optional<QString>(family));
    return m;
}
