#pragma once

#include "tests/support/family/family_service_double.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <optional>

// Family groups and both chats on the family-service double, kept in the
// served state's "groups" object:
// - GET "/v1/groups" answers the own family's groups with "canEdit", "me"
//   and "candidates"; with "family" a shared family's (from "shared"); a
//   family listed in refusedFamilies() is refused with 500.
// - POST "/v1/groups", PUT and DELETE "/v1/groups/<id>" change the own
//   groups ("declined" drops a pending device) and push "groups".
// - GET and POST "/v1/groups/<id>/chat" and "/v1/devices/<id>/chat" keep
//   the histories; a sent message gets the next id, is pushed as "gchat"
//   (to the group's family socket) or "chat", and answered with the stored
//   message. sendOptions() delays the answer, pushes the copy before or
//   after it (or not at all), or refuses with a text.
// - childSays() and childSaysInGroup() let a child's device write.
class FamilyChatPlayer : public QObject {
    Q_OBJECT
public:
    enum class Push { before, after, none };
    struct SendOptions {
        int delayMs = 0;
        Push push = Push::after;
        std::optional<QString> refusal; // refuse with 400 and this text
    };

    explicit FamilyChatPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    SendOptions &sendOptions() { return mSend; }
    QStringList &refusedFamilies() { return mRefusedFamilies; }
    // The own family's GET "/v1/groups" refused with 400 and this text.
    std::optional<QString> &listRefusal() { return mListRefusal; }

    // A seeded state: two groups of the own family (one with a pending
    // device), a joined group of the shared family "fam-tran", candidates
    // and a short history in each chat.
    static QJsonObject seededGroups();

    // The groups object of the served state.
    QJsonObject &groups();
    // A message from the child at the device; pushed as "chat".
    QJsonObject childSays(const QString &deviceId, const QString &text);
    // A message from a child's device in a group; pushed as "gchat".
    QJsonObject childSaysInGroup(const QString &groupId, const QString &childName, const QString &text);
    // Any stored message of a group chat, pushed as "gchat" (for tests
    // that play another parent).
    QJsonObject addGroupMessage(const QString &groupId, const QJsonObject &fields, bool push = true);
    qint64 nextMessageId();
    // Realtime copies of sent messages pushed so far.
    int copiesPushed() const { return mCopiesPushed; }

private:
    FamilyReply listGroups(const FamilyRequest &request);
    FamilyReply createGroup(const FamilyRequest &request);
    FamilyReply updateGroup(const FamilyRequest &request);
    FamilyReply deleteGroup(const FamilyRequest &request);
    FamilyReply groupHistory(const FamilyRequest &request);
    FamilyReply sendToGroup(const FamilyRequest &request);
    FamilyReply deviceHistory(const FamilyRequest &request);
    FamilyReply sendToDevice(const FamilyRequest &request);
    // Answers a sent message with the options: the copy pushed before or
    // after the (delayed) answer.
    FamilyReply answerSent(const QJsonObject &message, const QJsonObject &frame, const std::optional<QString> &family);
    QJsonObject findGroup(const QString &id, QString *family = nullptr) const;
    void storeGroup(const QJsonObject &group);
    QJsonArray history(const QString &kind, const QString &id) const;
    void append(const QString &kind, const QString &id, const QJsonObject &message);

    FamilyServiceDouble &mService;
    SendOptions mSend;
    QStringList mRefusedFamilies;
    std::optional<QString> mListRefusal;
    int mCopiesPushed = 0;
};
