#pragma once

#include <QString>

#include <functional>

class QWidget;
class Screen;
class SignedInSession;

// What another feature adds to the device chat screen without the chat
// knowing it (the talk through the child's speaker): a control for the top
// bar and a panel under it. Both are made once per chat screen, as
// children of it; either may be none. The chat places them.
struct DeviceChatExtras {
    QWidget *topBarControl = nullptr;
    QWidget *panel = nullptr;
};
using DeviceChatExtrasMaker = std::function<DeviceChatExtras(SignedInSession &, const QString &deviceId, Screen *chat)>;

// Registers the maker (an empty one removes it).
void setDeviceChatExtras(DeviceChatExtrasMaker maker);
// The extras for a chat screen being made; none when nothing is registered.
DeviceChatExtras makeDeviceChatExtras(SignedInSession &session, const QString &deviceId, Screen *chat);
