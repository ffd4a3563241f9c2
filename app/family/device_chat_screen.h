#pragma once

#include "app/kit/screen.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ChatPanel;
class QLabel;
class SignedInSession;
struct DeviceChatMessage;

// The conversation of the parents with the child at one device: the
// history, what the child and the parents write while it is shown, and
// the input bar. While it is shown the device counts no unread messages.
class DeviceChatScreen : public Screen
{
    Q_OBJECT
public:
    DeviceChatScreen(SignedInSession &session, QString deviceId, QWidget *parent = nullptr);
    ~DeviceChatScreen() override;

    const QString &deviceId() const { return m_deviceId; }
    ChatPanel *panel() const { return m_panel; }

protected:
    void setupContent() override;
    void apply() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTitle();
    void receive(const DeviceChatMessage &message, bool scroll);
    void teardown();

    SignedInSession &m_session;
    QString m_deviceId;
    ChatPanel *m_panel; // kept across rebuilds: it holds the conversation
    // Controls other features add (the talk to the child's speaker), kept across rebuilds.
    QPointer<QWidget> m_extraControl;
    QPointer<QWidget> m_extraPanel;
    QLabel *m_title = nullptr;
    QString m_fullTitle; // elided to the title's width whenever that changes
    bool m_tornDown = false;
};

// Opens the chat with the device over the context.
DeviceChatScreen *openDeviceChat(SignedInSession &session, const QString &deviceId, QWidget *context);
