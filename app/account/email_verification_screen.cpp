#include "app/account/email_verification_screen.h"

#include "app/account/account_widgets.h"
#include "app/account/default_identity_client.h"
#include "app/account/email_verification.h"
#include "app/account/field_icons.h"
#include "app/kit/app_logo.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/detached_task.h"
#include "app/kit/app_theme.h"
#include "platform/identity/identity_client.h"
#include "platform/identity/identity_error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxWidth = 440;
} // namespace

EmailVerificationScreen::EmailVerificationScreen(IdentityUser user, std::function<void()> onVerified, QWidget *parent)
    : Screen(parent)
    , m_user(std::move(user))
    , m_onVerified(std::move(onVerified))
{
    setObjectName(QStringLiteral("emailVerificationScreen"));
}

void EmailVerificationScreen::setupContent()
{
    const S &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    QVBoxLayout *form = centredScrollingColumn(body(), kMaxWidth, 24);
    QWidget *column = form->parentWidget();
    form->setSpacing(14);
    form->addStretch(1);
    form->addWidget(appLogo(64, column), 0, Qt::AlignHCenter);
    auto *mail = new QLabel(column);
    mail->setPixmap(envelopeIcon(theme.accent).pixmap(48, 48));
    form->addWidget(mail, 0, Qt::AlignHCenter);
    auto *title = colouredLabel(s.accountConfirmYourEmail(), QStringLiteral("strong"), column);
    title->setObjectName(QStringLiteral("verificationTitle"));
    title->setFont(theme.heading2);
    form->addWidget(title);
    auto *message = colouredLabel(s.accountConfirmationSentTo(m_user.email), QStringLiteral("plain"), column);
    message->setObjectName(QStringLiteral("verificationMessage"));
    form->addWidget(message);

    auto *confirmed = filledButton(QStringLiteral("verifiedButton"), s.accountIveConfirmed(), 48, column);
    confirmed->setEnabled(!m_busy);
    connect(confirmed, &QPushButton::clicked, this, [this] { startDetached(confirmEmailVerified()); });
    form->addWidget(confirmed);
    auto *resend = new QPushButton(s.accountResendEmail(), column);
    resend->setObjectName(QStringLiteral("resendButton"));
    resend->setFixedHeight(48);
    setStyleRole(resend, QStringLiteral("outlined"));
    resend->setEnabled(!m_busy);
    connect(resend, &QPushButton::clicked, this, [this] { startDetached(resendVerificationEmail()); });
    form->addWidget(resend);
    if (m_status) {
        auto *status = colouredLabel(*m_status, m_statusIsError ? QStringLiteral("error") : QStringLiteral("accent"), column);
        status->setObjectName(QStringLiteral("verificationStatus"));
        form->addWidget(status);
    }
    auto *signOut = new QPushButton(s.accountWrongEmailSignOut(), column);
    signOut->setObjectName(QStringLiteral("verificationSignOut"));
    signOut->setFlat(true);
    signOut->setEnabled(!m_busy);
    connect(signOut, &QPushButton::clicked, this, [] { startDetached(defaultIdentityClient().signOut()); });
    form->addWidget(signOut, 0, Qt::AlignHCenter);
    form->addStretch(1);
}

QCoro::Task<> EmailVerificationScreen::confirmEmailVerified()
{
    return runVerificationAction(&EmailVerificationScreen::confirmStep);
}

QCoro::Task<> EmailVerificationScreen::resendVerificationEmail()
{
    return runVerificationAction(&EmailVerificationScreen::resendStep);
}

QCoro::Task<> EmailVerificationScreen::runVerificationAction(QCoro::Task<> (EmailVerificationScreen::*action)())
{
    QPointer<EmailVerificationScreen> self(this);
    m_busy = true;
    m_status.reset();
    rebuild();
    std::optional<QString> code;
    try {
        co_await (this->*action)();
    } catch (const IdentityError &error) {
        code = error.code();
    }
    if (!self)
        co_return;
    if (code) {
        const bool tooMany = *code == QLatin1String("too-many-requests");
        self->m_status = tooMany ? currentCatalogue().verifyEmailSentAgain()
                                 : currentCatalogue().signInFailedWithReason(*code);
        self->m_statusIsError = !tooMany;
    }
    self->m_busy = false;
    self->rebuild();
}

QCoro::Task<> EmailVerificationScreen::resendStep()
{
    QPointer<EmailVerificationScreen> self(this);
    co_await defaultIdentityClient().sendEmailVerification();
    if (!self)
        co_return;
    self->m_status = currentCatalogue().verifyEmailSentAgain();
    self->m_statusIsError = false;
}

QCoro::Task<> EmailVerificationScreen::confirmStep()
{
    QPointer<EmailVerificationScreen> self(this);
    const bool needed = co_await checkEmailVerificationNeeded(defaultIdentityClient(), m_user);
    if (!self)
        co_return;
    if (needed) {
        self->m_status = currentCatalogue().accountEmailNotConfirmedYet();
        self->m_statusIsError = true;
        co_return;
    }
    if (self->m_onVerified)
        self->m_onVerified();
}
