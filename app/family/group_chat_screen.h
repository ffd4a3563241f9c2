#pragma once

#include "app/kit/screen.h"

#include <QString>

#include <optional>

class ChatPanel;
class FamilyGroupsController;
class QLabel;
class QToolButton;
class QPushButton;
class QWidget;
struct ChatMessage;
struct FamilyGroup;

// The chat of one family group: its name and members on top, call and
// edit actions, the banner of a call in progress, the conversation and,
// for a member, the input bar. While it is shown the group counts no
// unread messages; the group is looked up anew at every change of the
// groups, so a deleted group leaves the screen with its title only.
class GroupChatScreen : public Screen
{
    Q_OBJECT
public:
    GroupChatScreen(FamilyGroupsController &groups, QString groupId, QWidget *parent = nullptr);
    ~GroupChatScreen() override;

    const QString &groupId() const { return m_groupId; }
    ChatPanel *panel() const { return m_panel; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void receive(const ChatMessage &message, bool scroll);
    void loadHistory();
    void teardown();
    const FamilyGroup *group() const;

    FamilyGroupsController &m_groups;
    QString m_groupId;
    ChatPanel *m_panel; // kept across rebuilds: it holds the conversation
    std::optional<QString> m_me;
    bool m_tornDown = false;
    QLabel *m_title = nullptr;
    QLabel *m_summary = nullptr;
    QToolButton *m_video = nullptr;
    QToolButton *m_audio = nullptr;
    QToolButton *m_edit = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerIcon = nullptr;
    QLabel *m_bannerText = nullptr;
};

// Opens the group's chat over the context.
GroupChatScreen *openGroupChat(FamilyGroupsController &groups, const QString &groupId, QWidget *context);
