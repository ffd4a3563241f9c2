#pragma once

#include <QObject>
#include <QTimer>

class FamilyChatPlayer;
class FamilyServiceDouble;
struct FamilyRequest;

// The demo family's co-management and chats: on a fresh family it adds two
// co-managers, a pending invitation and a family shared by another owner
// (with a laptop of its own); the groups and histories come from the chat
// player's seed. A child's computer answers what the parents write to it a
// few seconds later, a child chimes in after a group message, and now and
// then a child writes first.
class FamilyChats : public QObject {
    Q_OBJECT
public:
    FamilyChats(FamilyServiceDouble &service, FamilyChatPlayer &chats, QObject *parent = nullptr);

    // The signed-in parent's own row (the owner) carries this address.
    void setOwnerEmail(const QString &email);

private:
    void seedCoManagers();
    // Group members are devices of the family: a device it does not have
    // is replaced by Lan's iPhone.
    void keepGroupsToTheFamily();
    void onRequest(const FamilyRequest &request);
    void childWritesFirst();

    FamilyServiceDouble &mService;
    FamilyChatPlayer &mChats;
    QTimer mUnprompted;
    int mTurn = 0;
};
