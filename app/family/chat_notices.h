#pragma once

class FamilyGroupsController;
class QWidget;
class SignedInSession;
struct ChatMessage;
struct DeviceChatMessage;

// True while `home` is what the parent sees: shown, the top page of its
// navigator and under no dialog or sheet.
bool isHomeShown(const QWidget *home);

// The home screen's notices of new chat messages: a 5-second notice with
// the sender and the text and a "Message" action that opens that chat.
// A newer notice replaces the one shown.
// A child's message, unless its device's chat is open or the device is
// not in the list.
void showDeviceChatAlert(QWidget *home, SignedInSession &session, const DeviceChatMessage &message);
// A group message, unless its chat is open or the parent wrote it.
void showGroupChatAlert(QWidget *home, FamilyGroupsController &groups, const ChatMessage &message);

// The home start steps of chats: both notice subscriptions, then the
// groups load. They end with the home screen.
void startChatNotices(QWidget *home, SignedInSession &session);
