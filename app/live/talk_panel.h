#pragma once

#include "app/kit/component.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;
class TalkSession;

// The program that shows the desktop's sound settings (its input devices),
// when one of the known ones is installed: pavucontrol, GNOME's or KDE's
// settings, ... None when none is found.
std::optional<QStringList> soundSettingsCommand();
// Opens the sound settings where the microphone is allowed and chosen;
// false when no settings program is installed.
bool openMicPrivacySettings();
// The 8-second note that the parent's microphone could not be opened, with
// "Open settings" when a settings program is installed.
void showNoMicNote(QWidget *screen);

// The round push-to-talk control: a tap switches speaking while the
// session is connected; grey with a spinner before that.
class PushToTalkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PushToTalkButton(TalkSession *session, QWidget *parent = nullptr);

    void sync();
    QSize sizeHint() const override;
    int diameter() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TalkSession> m_session;
    QVariantAnimation *m_size;
    int m_spin = 0;
};

// The talk session under the chat's top bar: while it runs, the child's
// microphone badge, the status with "End", the push-to-talk control and
// the note; once over, the outcome (with "Open settings" for a microphone
// that could not be opened).
class TalkPanel : public Component {
    Q_OBJECT
public:
    TalkPanel(TalkSession *session, QString child, QWidget *parent = nullptr);

protected:
    void setupContent() override;
    void apply() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<TalkSession> m_session;
    QString m_child;
    QWidget *m_live = nullptr;
    QLabel *m_childMic = nullptr;
    QLabel *m_status = nullptr;
    PushToTalkButton *m_ptt = nullptr;
    QWidget *m_over = nullptr;
    QLabel *m_outcome = nullptr;
    QPushButton *m_openSettings = nullptr;
};
