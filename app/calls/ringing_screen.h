#pragma once

#include "app/kit/screen.h"

#include <QTimer>

#include <functional>

class QVBoxLayout;
class SignedInSession;

// The black page of an incoming call: it rings the application's ringtone
// while shown, closes by itself after 60 s, and the first of its ways out
// (answer, decline, the call's end, the timeout, signing out) wins.
class RingingScreen : public Screen {
    Q_OBJECT
public:
    RingingScreen(SignedInSession &session, QWidget *parent = nullptr);
    ~RingingScreen() override;

    bool isClosing() const { return m_closing; }

protected:
    void closeScreenOnce();
    // Claims the closing for an answer: false once closing has begun.
    bool claimForAnswer();
    // The labels of the round actions at the bottom: Decline, then, for a
    // video call, answering with video, then answering (audio only in a
    // video call).
    struct AnswerLabels {
        QString decline;
        QString answerVideo;
        QString answer;
    };
    // Adds that row to `column`; the actions are named <prefix>.decline,
    // <prefix>.answerVideo and <prefix>.answer.
    void addAnswerRow(QVBoxLayout *column, const QString &prefix, bool video, const AnswerLabels &labels,
                      std::function<void()> decline, std::function<void(bool video)> answer);

    SignedInSession &m_session;

private:
    bool m_closing = false;
    QTimer m_timeout;
};
