#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QLabel;
class RemoteControlSession;

// The one-line typing row under the keyboard controls: typed text goes to
// the child as text events (at most 500 characters at once), removed text
// as Backspace keys; with held modifiers a single letter or digit is a key.
class TypingRow : public QWidget {
    Q_OBJECT
public:
    explicit TypingRow(RemoteControlSession *session, QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    void onTypingRowChanged(const QString &text);

private:
    QPointer<RemoteControlSession> m_session;
    QLineEdit *m_field;
    QString m_last;
};

// The on-screen keys for a computer: the modifier toggles, common keys and
// shortcuts, with a hint while modifiers are held, and a typing row.
class ShortcutPanel : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutPanel(RemoteControlSession *session, QWidget *parent = nullptr);

private:
    void updateHeld();
    QPointer<RemoteControlSession> m_session;
    QLabel *m_hint;
    QList<QPair<QString, class QPushButton *>> m_toggles;
};

// The row of Android keys (wake, unlock, back, home, recents,
// notifications, lock) with a typing row under it.
class AndroidActionRow : public QWidget {
    Q_OBJECT
public:
    explicit AndroidActionRow(RemoteControlSession *session, QWidget *parent = nullptr);
};
