#pragma once

#include "app/kit/screen.h"

#include <QTimer>

class QHBoxLayout;
class RoundAction;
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
    // One of the round coloured actions in the row at the bottom.
    RoundAction *addAction(QHBoxLayout *row, const char *name, const QString &glyph, const QString &label,
                           const QString &colour);

    SignedInSession &m_session;

private:
    bool m_closing = false;
    QTimer m_timeout;
};
