/*
 * Fills a fresh family with co-managers and a shared family, then plays the children's side of its
 * chats. Seeding runs once in the constructor, before the service's request signal is connected.
 * After that, each parent message posted to the service arrives in onRequest, which picks a reply
 * by keyword and hands it to the chat player after a short delay. A separate timer makes children
 * write unasked. The service's state and the player's groups are edited in place through
 * references, so both must outlive this object.
 */
#include "tools/standin/family_chats.h"

#include "tests/support/family/family_chat_player.h"
#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// What a child answers, picked by what the parent wrote.
QString answerTo(const QString &text)
{
    // The text is lowercased once, so the keywords must be lowercase too. They match as substrings
    // and the first hit wins: "Is your homework done?" gets the homework answer, not the "Yes,
    // OK!" of the question mark test, which therefore has to stay below the topics. An empty text
    // ends at the last line.
    const QString t = text.toLower();
    if (t.contains(QLatin1String("homework")) || t.contains(QLatin1String("bài")))
        return QStringLiteral("Almost done with my homework!");
    if (t.contains(QLatin1String("dinner")) || t.contains(QLatin1String("eat")) || t.contains(QLatin1String("ăn")))
        return QStringLiteral("Coming! 5 minutes 🙂");
    if (t.contains(QLatin1Char('?')))
        return QStringLiteral("Yes, OK!");
    return QStringLiteral("OK 👍");
}

} // namespace

FamilyChats::FamilyChats(FamilyServiceDouble &service, FamilyChatPlayer &chats, QObject *parent)
    : QObject(parent), mService(service), mChats(chats)
{
    // The groups must exist before keepGroupsToTheFamily can correct their members, and both come
    // before the connection, so no request is handled while the seed is half done.
    seedCoManagers();
    mChats.groups(); // the groups and histories, seeded once
    keepGroupsToTheFamily();
    connect(&mService, &FamilyServiceDouble::requestReceived, this, &FamilyChats::onRequest);
    mUnprompted.setInterval(4 * 60 * 1000);
    connect(&mUnprompted, &QTimer::timeout, this, &FamilyChats::childWritesFirst);
    mUnprompted.start();
}

// Changes just the row that is both "me" and the owner; when the signed-in parent is not the
// owner, the rows stay as they are. Calling it again simply overwrites the address.
void FamilyChats::setOwnerEmail(const QString &email)
{
    QJsonObject &members = mService.state().members;
    QJsonArray rows = members.value(QLatin1String("members")).toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows.at(i).toObject();
        if (row.value(QLatin1String("me")).toBool() && row.value(QLatin1String("role")) == QLatin1String("owner")) {
            row.insert(QStringLiteral("email"), email);
            rows.replace(i, row);
        }
    }
    // QJsonArray is a value, so the edits above touched a copy; without this insert they would be
    // lost.
    members.insert(QStringLiteral("members"), rows);
}

void FamilyChats::keepGroupsToTheFamily()
{
    QJsonObject &groups = mChats.groups();
    // Working on the serialized text reaches the id and name at any depth, in member lists and
    // elsewhere, without walking the structure. The quotes are part of the search, so only a whole
    // JSON string matches, never a longer one that contains it.
    QByteArray text = QJsonDocument(groups).toJson(QJsonDocument::Compact);
    if (!text.contains("dev-tablet-lan") || mService.state().device(QStringLiteral("dev-tablet-lan")).size() > 0)
        return;
    text.replace("\"dev-tablet-lan\"", "\"dev-iphone-lan\"").replace("\"Lan's tablet\"", "\"Lan's iPhone\"");
    // `groups` is a reference into the chat player, so this assignment is what changes its groups.
    groups = QJsonDocument::fromJson(text).object();
}

void FamilyChats::seedCoManagers()
{
    QJsonObject &members = mService.state().members;
    // The owner's own row alone counts as fresh. Returning here also keeps the shared laptop below
    // from being appended a second time.
    if (members.value(QLatin1String("members")).toArray().size() > 1)
        return; // a family that has them already, or changed them
    members = QJsonObject{
        {"members", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}, {"email", "parent@example.com"}, {"role", "owner"}, {"me", true}},
                               QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}, {"email", "hoa@example.com"}, {"role", "full"},
                                           {"perms", QJsonArray{"lock", "rules", "chat", "call"}}},
                               QJsonObject{{"uid", "parent-3"}, {"email", "grandpa@example.com"}, {"role", "view"},
                                           {"scope", QJsonObject{{"children", QJsonArray{"lan"}}, {"devices", QJsonArray{}}}}}}},
        {"pending", QJsonArray{QJsonObject{{"id", "inv-aunt"}, {"role", "view"}, {"email", "aunt@example.com"}, {"name", "Aunt Mai"}}}},
        {"shared", QJsonArray{QJsonObject{{"familyId", "fam-tran"}, {"role", "full"}, {"ownerName", "Bao"}, {"ownerEmail", "bao@example.com"}}}},
        {"accounts", QJsonArray{"hoa@example.com", "bao@example.com"}},
    };
    // The shared family is listed both here and in the members document above; the laptop belongs
    // to it through the same "fam-tran" id, so the three places have to change together.
    QJsonObject &family = mService.state().family;
    family.insert("shared", QJsonArray{QJsonObject{{"familyId", "fam-tran"}, {"role", "full"}, {"ownerName", "Bao"}, {"ownerEmail", "bao@example.com"}}});
    QJsonArray devices = family.value("devices").toArray();
    devices.append(QJsonObject{{"id", "dev-laptop-an"}, {"name", "An's laptop"}, {"childName", "An"}, {"platform", "windows"},
                               {"familyId", "fam-tran"}, {"sharedBy", "Bao"},
                               {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                                      {"locked", false}, {"todayMin", 35}, {"connected", true}}}});
    family.insert("devices", devices);
}

void FamilyChats::onRequest(const FamilyRequest &request)
{
    if (request.method != "POST")
        return;
    // A body without a "text" string gives an empty text, which still gets the plain OK answer.
    const QString text = request.json().toObject().value(QLatin1String("text")).toString();
    QPointer<FamilyChats> self(this);
    if (request.path.startsWith(QLatin1String("/v1/devices/")) && request.path.endsWith(QLatin1String("/chat"))) {
        const QString deviceId = request.segment(2);
        const QString platform = mService.state().device(deviceId).value(QLatin1String("platform")).toString();
        // An unknown device has an empty platform and stops here as well, so no answer is
        // scheduled for it.
        if (platform != QLatin1String("windows") && platform != QLatin1String("macos") && platform != QLatin1String("ios"))
            return;
        // The id and text are captured by value because the request is only a reference, which may
        // be gone when the timer fires. With `this` as context, Qt also drops the call if this
        // object is destroyed first.
        QTimer::singleShot(2500, this, [self, deviceId, text] {
            if (self)
                self->mChats.childSays(deviceId, answerTo(text));
        });
    } else if (request.path.startsWith(QLatin1String("/v1/groups/")) && request.path.endsWith(QLatin1String("/chat"))) {
        const QString groupId = request.segment(2);
        if (groupId != QLatin1String("grp-home"))
            return;
        QTimer::singleShot(4000, this, [self, groupId, text] {
            if (self)
                self->mChats.childSaysInGroup(groupId, QStringLiteral("Minh"), answerTo(text));
        });
    }
}

void FamilyChats::childWritesFirst()
{
    // Even turns write from the PC, odd ones in the group: the first message comes after 4
    // minutes, the group's after 8, and each kind then repeats every 8 minutes.
    if (mTurn++ % 2 == 0)
        mChats.childSays(QStringLiteral("dev-pc-minh"), QStringLiteral("Can I have 15 more minutes? I'm almost at the next level."));
    else
        mChats.childSaysInGroup(QStringLiteral("grp-home"), QStringLiteral("Lan"), QStringLiteral("Who picks me up after school?"));
}
