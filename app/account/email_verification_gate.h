#pragma once

#include "platform/identity/identity_user.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

// Stands between a signed-in parent and the signed-in frame: checking
// (the loading page), the verification screen while the address must still
// be confirmed, then the content that `childBuilder` makes. Made anew for
// every user.
class EmailVerificationGate : public QWidget
{
    Q_OBJECT
public:
    enum class State { checking, needed, notNeeded };
    Q_ENUM(State)

    EmailVerificationGate(IdentityUser user, std::function<QWidget *(QWidget *parent)> childBuilder,
                          QWidget *parent = nullptr);

    State state() const { return m_state; }
    QWidget *content() const { return m_content; }

Q_SIGNALS:
    void stateChanged(EmailVerificationGate::State state);

private:
    void setState(State state);

    IdentityUser m_user;
    std::function<QWidget *(QWidget *)> m_childBuilder;
    QStackedLayout *m_stack;
    QWidget *m_content = nullptr;
    State m_state = State::checking;
};
