/*
 * Plays the family's membership side on the service double: members, invites sent, invitations
 * received, shared families and the parent's PIN. The handlers edit the served state directly, so
 * later requests see each change. Most follow one path: copy an array out of the state, change it,
 * answer 404 if nothing matched, write it back and push a realtime frame without details. A
 * refused request returns before the write and the push.
 */
#include "tests/support/family/family_members_player.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUuid>

#include <functional>

namespace {

// Removes the items of `list` for which `match` holds; true when one was.
bool removeWhere(QJsonArray &list, const std::function<bool(const QJsonObject &)> &match)
{
    const qsizetype before = list.size();
    // Runs from the back so that a removal does not shift the items still to be checked. It does
    // not stop at the first match, so duplicates go as well.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (match(list.at(i).toObject()))
            list.removeAt(i);
    }
    return list.size() != before;
}

// Makes the matcher for removeWhere(). The key is captured as a pointer and has to outlive the
// matcher, which string literals do; the value is copied. An item without the key reads as an
// empty text.
auto withText(const char *key, const QString &value)
{
    return [key, value](const QJsonObject &o) { return o.value(QLatin1String(key)).toString() == value; };
}

QString joinCode()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    // sizeof counts the closing zero byte, hence the minus one: 33 - 1 gives 32 characters, and
    // bounded(32) picks an index from 0 to 31.
    for (int i = 0; i < 8; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return code;
}

} // namespace

// The handlers keep a bare this pointer, so the player must be alive while the service can run
// them. Accept and decline share one handler.
FamilyMembersPlayer::FamilyMembersPlayer(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), mService(service)
{
    using std::placeholders::_1;
    mService.route("PUT", QStringLiteral("/v1/family/members/*"), std::bind(&FamilyMembersPlayer::changeMember, this, _1));
    mService.route("DELETE", QStringLiteral("/v1/family/members/*"), std::bind(&FamilyMembersPlayer::removeMember, this, _1));
    mService.route("POST", QStringLiteral("/v1/family/invites"), std::bind(&FamilyMembersPlayer::invite, this, _1));
    mService.route("DELETE", QStringLiteral("/v1/family/invites/*"), std::bind(&FamilyMembersPlayer::cancelInvite, this, _1));
    mService.route("POST", QStringLiteral("/v1/family/invitations/*/accept"),
                   std::bind(&FamilyMembersPlayer::answerInvitation, this, _1));
    mService.route("POST", QStringLiteral("/v1/family/invitations/*/decline"),
                   std::bind(&FamilyMembersPlayer::answerInvitation, this, _1));
    // Refuses whatever code is sent, including those that invite() hands out, since issued codes
    // are not kept anywhere.
    mService.route("POST", QStringLiteral("/v1/family/join"), [](const FamilyRequest &) {
        return FamilyReply::error(404, QStringLiteral("This code is not valid or has expired."));
    });
    mService.route("DELETE", QStringLiteral("/v1/family/shared/*"), std::bind(&FamilyMembersPlayer::leaveShared, this, _1));
    mService.route("GET", QStringLiteral("/v1/me/pin"),
                   [this](const FamilyRequest &) { return FamilyReply::json(QJsonObject{{"pin", mService.state().pin}}); });
    mService.route("PUT", QStringLiteral("/v1/me/pin"), [this](const FamilyRequest &r) {
        const QJsonObject pin = r.json().toObject();
        // All three must be strings before anything is stored, so a refused PUT leaves the earlier
        // PIN in place. The body is then kept whole, and GET returns it as it was sent.
        for (const char *key : {"hash", "salt", "at"}) {
            if (!pin.value(QLatin1String(key)).isString())
                return FamilyReply::error(400, QStringLiteral("hash, salt and at are required"));
        }
        mService.state().pin = pin;
        return FamilyReply::json(QJsonObject{{"ok", true}});
    });
    mService.route("DELETE", QStringLiteral("/v1/me/pin"), [this](const FamilyRequest &) {
        // Null rather than a removed value, so GET still answers with a "pin" key, holding null.
        mService.state().pin = QJsonValue::Null;
        return FamilyReply::empty();
    });
}

// Call this after the state is written: the frame names no member, so a client has to read the
// list again and should find the change there.
void FamilyMembersPlayer::pushMembers()
{
    mService.realtime().push(QJsonObject{{"t", "members"}});
}

FamilyReply FamilyMembersPlayer::changeMember(const FamilyRequest &request)
{
    // Segments count from zero: in "/v1/family/members/<uid>" the uid is number 3, after "v1",
    // "family" and "members".
    const QString uid = request.segment(3);
    const QJsonObject body = request.json().toObject();
    QJsonObject &members = mService.state().members;
    QJsonArray list = members.value(QLatin1String("members")).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject member = list.at(i).toObject();
        if (member.value(QLatin1String("uid")).toString() != uid)
            continue;
        // Copies just these four keys, so a body cannot change the uid, and a key it leaves out
        // keeps its old value.
        for (const char *key : {"name", "role", "perms", "scope"}) {
            if (body.contains(QLatin1String(key)))
                member.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        // `member` and `list` are copies; both have to be put back for the change to reach the
        // served state.
        list.replace(i, member);
        members.insert(QStringLiteral("members"), list);
        pushMembers();
        return FamilyReply::json(QJsonObject{{"member", member}});
    }
    return FamilyReply::error(404, QStringLiteral("member not found"));
}

FamilyReply FamilyMembersPlayer::removeMember(const FamilyRequest &request)
{
    const QString uid = request.segment(3);
    QJsonObject &members = mService.state().members;
    QJsonArray list = members.value(QLatin1String("members")).toArray();
    // The owner check comes before any removal, so the 409 leaves the list complete. An unknown
    // uid passes through it and gets the 404 below.
    for (const QJsonValue &v : std::as_const(list)) {
        const QJsonObject member = v.toObject();
        if (member.value(QLatin1String("uid")).toString() == uid && member.value(QLatin1String("role")).toString() == QLatin1String("owner"))
            return FamilyReply::error(409, QStringLiteral("The family's owner cannot be removed."));
    }
    if (!removeWhere(list, withText("uid", uid)))
        return FamilyReply::error(404, QStringLiteral("member not found"));
    members.insert(QStringLiteral("members"), list);
    pushMembers();
    return FamilyReply::empty();
}

// Adds the invitation to "pending" and returns the join code in the reply alone; the stored entry
// does not contain it. A role other than "view" or "full" is refused before anything changes.
FamilyReply FamilyMembersPlayer::invite(const FamilyRequest &request)
{
    const QJsonObject body = request.json().toObject();
    const QString role = body.value(QLatin1String("role")).toString();
    if (role != QLatin1String("view") && role != QLatin1String("full"))
        return FamilyReply::error(400, QStringLiteral("role must be view or full"));
    QJsonObject invitation{{"id", QStringLiteral("inv-") + QUuid::createUuid().toString(QUuid::Id128).left(12)}, {"role", role}};
    for (const char *key : {"email", "name", "scope", "perms"}) {
        if (body.contains(QLatin1String(key)))
            invitation.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // The presence of "scope" decides, not its content: even an empty scope marks the invitation
    // as partial.
    if (invitation.contains(QLatin1String("scope")))
        invitation.insert(QStringLiteral("partial"), true);
    QJsonObject &members = mService.state().members;
    QJsonArray pending = members.value(QLatin1String("pending")).toArray();
    pending.append(invitation);
    members.insert(QStringLiteral("pending"), pending);
    pushMembers();
    const QString expires = QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODateWithMs);
    // Addresses listed under the members' "accounts" already have an account.
    const bool hasAccount = body.contains(QLatin1String("email"))
        && mService.state().members.value(QLatin1String("accounts")).toArray().contains(body.value(QLatin1String("email")));
    return FamilyReply::json(QJsonObject{{"code", joinCode()}, {"expiresAt", expires}, {"hasAccount", hasAccount}});
}

FamilyReply FamilyMembersPlayer::cancelInvite(const FamilyRequest &request)
{
    QJsonObject &members = mService.state().members;
    QJsonArray pending = members.value(QLatin1String("pending")).toArray();
    if (!removeWhere(pending, withText("id", request.segment(3))))
        return FamilyReply::error(404, QStringLiteral("invitation not found"));
    members.insert(QStringLiteral("pending"), pending);
    pushMembers();
    return FamilyReply::empty();
}

// Serves accept and decline alike: the invitation disappears and the reply is the same. Accepting
// does not add a shared family, so a test that needs one puts it into the state itself.
FamilyReply FamilyMembersPlayer::answerInvitation(const FamilyRequest &request)
{
    // A reference this time, so removeWhere() edits the served list directly and no write-back is
    // needed.
    QJsonArray &invitations = mService.state().invitations;
    if (!removeWhere(invitations, withText("id", request.segment(3))))
        return FamilyReply::error(404, QStringLiteral("invitation not found"));
    mService.realtime().push(QJsonObject{{"t", "invitation"}});
    return FamilyReply::json(QJsonObject{{"ok", true}});
}

// A shared family is listed both in the family object and in the members object. Being in one of
// them is enough to leave; 404 needs both to lack it.
FamilyReply FamilyMembersPlayer::leaveShared(const FamilyRequest &request)
{
    const QString familyId = request.segment(3);
    QJsonArray shared = mService.state().family.value(QLatin1String("shared")).toArray();
    QJsonArray listed = mService.state().members.value(QLatin1String("shared")).toArray();
    const bool left = removeWhere(shared, withText("familyId", familyId));
    const bool unlisted = removeWhere(listed, withText("familyId", familyId));
    if (!left && !unlisted)
        return FamilyReply::error(404, QStringLiteral("family not found"));
    mService.state().family.insert(QStringLiteral("shared"), shared);
    mService.state().members.insert(QStringLiteral("shared"), listed);
    // That family's devices are no longer the parent's to see.
    QJsonArray devices = mService.state().devices();
    // Devices without a "familyId" read as an empty text, do not match the id from the path, and
    // stay.
    removeWhere(devices, withText("familyId", familyId));
    mService.state().family.insert(QStringLiteral("devices"), devices);
    return FamilyReply::empty();
}
