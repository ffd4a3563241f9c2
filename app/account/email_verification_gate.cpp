#include "app/account/email_verification_gate.h"

#include "app/account/default_identity_client.h"
#include "app/account/email_verification.h"
#include "app/account/email_verification_screen.h"
#include "app/account/product_logo.h"
#include "app/service/detached_task.h"

#include <QPointer>
#include <QStackedLayout>

EmailVerificationGate::EmailVerificationGate(IdentityUser user, std::function<QWidget *(QWidget *)> childBuilder,
                                             QWidget *parent)
    : QWidget(parent)
    , m_user(std::move(user))
    , m_childBuilder(std::move(childBuilder))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("emailVerificationGate"));
    if (!needsEmailVerification(m_user)) {
        setState(State::notNeeded);
        return;
    }
    m_stack->addWidget(createLoadingPage(this));
    QPointer<EmailVerificationGate> self(this);
    auto check = [](QPointer<EmailVerificationGate> gate, IdentityUser user) -> QCoro::Task<> {
        const bool needed = co_await checkEmailVerificationNeeded(defaultIdentityClient(), user);
        if (gate)
            gate->setState(needed ? State::needed : State::notNeeded);
    };
    startDetached(check(self, m_user));
}

void EmailVerificationGate::setState(State state)
{
    m_state = state;
    QWidget *page = nullptr;
    if (state == State::needed) {
        QPointer<EmailVerificationGate> self(this);
        page = new EmailVerificationScreen(m_user, [self] {
            if (self)
                self->setState(State::notNeeded);
        }, this);
    } else if (state == State::notNeeded) {
        m_content = m_childBuilder(this);
        page = m_content;
    }
    if (!page)
        return;
    QWidget *previous = m_stack->currentWidget();
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    if (previous) {
        m_stack->removeWidget(previous);
        previous->deleteLater();
    }
    Q_EMIT stateChanged(state);
}
