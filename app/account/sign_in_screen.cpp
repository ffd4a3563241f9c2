/*
 * Builds the sign-in form and runs the coroutines behind it: e-mail sign-in or sign-up, password
 * reset and Google sign-in. What the form shows depends on a few members; handlers change them and
 * call rebuild, and setupContent then makes all widgets anew except the two line edits, which are
 * kept. Success opens no page here: SignInGate, created on the same default identity client,
 * follows the signed-in user and replaces this screen. A coroutine must therefore check its
 * QPointer after each wait before it touches the screen.
 */
#include "app/account/sign_in_screen.h"

#include "app/account/account_widgets.h"
#include "app/account/default_identity_client.h"
#include "app/account/field_icons.h"
#include "app/account/google_sign_in_browser.h"
#include "app/account/google_sign_in_button.h"
#include "app/kit/app_logo.h"
#include "app/account/sign_in_error_text.h"
#include "app/account/sign_in_page_texts.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/detached_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/language_button.h"
#include "app/kit/service_pages.h"
#include "app/kit/snack_bar.h"
#include "platform/identity/identity_client.h"
#include "platform/identity/identity_error.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {
constexpr int kMaxWidth = 420;
constexpr int kMargin = 24;

QLabel *centredLabel(const QString &text, const QFont &font, const QString &tone, QWidget *parent)
{
    QLabel *label = colouredLabel(text, tone, parent);
    label->setFont(font);
    return label;
}

QPushButton *textButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The field's marks are made anew on every build (colours follow the theme).
void clearActions(QLineEdit *field)
{
    // actions() returns a copy of the list, so removing inside the loop is fine. Deletion waits
    // for the event loop because the visibility toggle's own triggered handler rebuilds the form:
    // the action being removed may still be emitting its signal.
    for (QAction *old : field->actions()) {
        field->removeAction(old);
        old->deleteLater();
    }
}

QWidget *fieldWithLabel(const QString &label, QLineEdit *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, box);
    caption->setBuddy(field);
    column->addWidget(caption);
    // The field itself moves into the new box, so typed text survives a rebuild. It is a child of
    // the previous box until this line; deleting that box earlier would delete the field with it.
    field->setParent(box);
    field->setMinimumHeight(44);
    column->addWidget(field);
    return box;
}
} // namespace

SignInScreen::SignInScreen(QWidget *parent)
    : Screen(parent)
    , m_email(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("signInScreen"));
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_password->setObjectName(QStringLiteral("passwordField"));
    // These hints stay in force while the password is shown in clear, when the echo mode is
    // Normal: the input method is still asked not to store or predict the text.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // Enter submits, also while busy.
    connect(m_password, &QLineEdit::returnPressed, this, [this] { startDetached(signInWithEmail()); });
}

void SignInScreen::setupContent()
{
    const S &s = currentCatalogue();
    const AppTheme &theme = currentTheme();

    QVBoxLayout *form = centredScrollingColumn(body(), kMaxWidth, kMargin);
    // The widget the layout sits on becomes the parent of what is built below, so those widgets
    // are deleted together with it.
    QWidget *column = form->parentWidget();
    form->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(new LanguageButton(column));
    form->addLayout(top);

    form->addWidget(appLogo(84, column), 0, Qt::AlignHCenter);
    const QFont nameFont = appFont(TextStyle::strong, theme.heading2);
    auto *name = centredLabel(QStringLiteral("Tarnevolt Lumenfold"), nameFont, QStringLiteral("strong"), column);
    name->setObjectName(QStringLiteral("productName"));
    form->addWidget(name);
    QFont makerFont = appFont(TextStyle::caption, theme.small);
    makerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    form->addWidget(centredLabel(QStringLiteral("by Tarnevolt"), makerFont, QStringLiteral("secondary"), column));
    form->addWidget(centredLabel(s.homeTagline(), theme.body, QStringLiteral("secondary"), column));
    form->addSpacing(8);

    std::function<void()> google;
    // The button gets an empty function while a sign-in runs. setBusy(false) rebuilds the form,
    // and that build hands the handler over again.
    if (!m_busy)
        google = [this] { startDetached(signInWithGoogle()); };
    form->addWidget(new GoogleSignInButton(google, s.signInContinueWithGoogle(), column));

    auto *divider = new QHBoxLayout;
    auto line = [column] {
        auto *rule = new QFrame(column);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Plain);
        return rule;
    };
    const QFont dividerFont = appFont(TextStyle::note, theme.small);
    divider->addWidget(line(), 1);
    divider->addWidget(centredLabel(s.signInOrUseEmail(), dividerFont, QStringLiteral("secondary"), column));
    divider->addWidget(line(), 1);
    form->addLayout(divider);

    // The fields outlive each build, so without this a third build would show three envelopes and
    // three locks.
    clearActions(m_email);
    clearActions(m_password);
    m_email->addAction(envelopeIcon(theme.secondaryText), QLineEdit::LeadingPosition);
    form->addWidget(fieldWithLabel(s.signInEmailLabel(), m_email, column));
    m_password->setEchoMode(m_hidePassword ? QLineEdit::Password : QLineEdit::Normal);
    m_password->addAction(lockIcon(theme.secondaryText), QLineEdit::LeadingPosition);
    QAction *toggle = m_password->addAction(eyeIcon(theme.secondaryText, !m_hidePassword), QLineEdit::TrailingPosition);
    toggle->setObjectName(QStringLiteral("passwordVisibilityToggle"));
    connect(toggle, &QAction::triggered, this, [this] {
        // The echo mode and the eye icon are both set from this flag in setupContent, so flipping
        // it and rebuilding keeps them in step.
        m_hidePassword = !m_hidePassword;
        rebuild();
    });
    form->addWidget(fieldWithLabel(s.signInPasswordLabel(), m_password, column));

    if (m_error) {
        auto *error = new QLabel(*m_error, column);
        error->setObjectName(QStringLiteral("signInError"));
        error->setWordWrap(true);
        setStyleRole(error, QStringLiteral("error"));
        form->addWidget(error);
    }

    auto *submit = filledButton(QStringLiteral("signInSubmit"),
                                m_createAccount ? s.signInCreateAccount() : s.signInButton(), 52, column);
    submit->setEnabled(!m_busy);
    connect(submit, &QPushButton::clicked, this, [this] { startDetached(signInWithEmail()); });
    form->addWidget(submit);

    // Resetting makes sense only for an existing account, so the link is left out while creating
    // one.
    if (!m_createAccount) {
        auto *forgot = textButton(QStringLiteral("forgotPasswordButton"), s.signInForgotPassword(), column);
        connect(forgot, &QPushButton::clicked, this, [this] { startDetached(sendPasswordReset()); });
        form->addWidget(forgot, 0, Qt::AlignHCenter);
    }
    auto *mode = textButton(QStringLiteral("signInModeSwitch"),
                            m_createAccount ? s.signUpHaveAccountSignIn() : s.signInCreateAccountLink(), column);
    connect(mode, &QPushButton::clicked, this, [this] {
        m_createAccount = !m_createAccount;
        rebuild();
    });
    form->addWidget(mode, 0, Qt::AlignHCenter);

    const QFont noticeFont = appFont(TextStyle::caption, theme.small);
    form->addWidget(centredLabel(s.signInConsent(), noticeFont, QStringLiteral("secondary"), column));
    auto *links = new QHBoxLayout;
    links->addStretch(1);
    auto *terms = textButton(QStringLiteral("termsLink"), s.legalTermsOfUse(), column);
    connect(terms, &QPushButton::clicked, this, [] { openServicePage(QStringLiteral("terms")); });
    auto *privacy = textButton(QStringLiteral("privacyLink"), s.legalPrivacyPolicy(), column);
    connect(privacy, &QPushButton::clicked, this, [] { openServicePage(QStringLiteral("privacy")); });
    links->addWidget(terms);
    links->addWidget(privacy);
    links->addStretch(1);
    form->addLayout(links);
    form->addStretch(1);
}

// Both values are replaced on each call: starting with none clears the line of the previous
// attempt, and ending with an error shows it on a form that is enabled again.
void SignInScreen::setBusy(bool busy, std::optional<QString> error)
{
    m_busy = busy;
    m_error = std::move(error);
    rebuild();
}

// Runs either sign-in or sign-up, as the mode stood at the start. Identity errors become the
// form's error line; other exceptions leave the form idle without a line and go on to whoever
// awaits the task.
QCoro::Task<> SignInScreen::signInWithEmail()
{
    QPointer<SignInScreen> self(this);
    setBusy(true, std::nullopt);
    // Read after the rebuild in setBusy, which is possible because the line edits keep their text.
    // The e-mail is trimmed, but the password is taken exactly as typed, since spaces may belong
    // to it.
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // The mode link stays enabled while busy, so the member can change during the wait. The copy
    // keeps the call and its error text on the same mode.
    const bool signUp = m_createAccount;
    IdentityClient &identity = defaultIdentityClient();
    std::optional<QString> error;
    std::exception_ptr other;
    try {
        if (signUp) {
            co_await identity.createUserWithEmailAndPassword(email, password);
            // Signing up can already have made the gate replace this screen. The message is still
            // sent, as this step uses only the client.
            if (identity.currentUser())
                co_await identity.sendEmailVerification();
        } else {
            co_await identity.signInWithEmailAndPassword(email, password);
        }
    } catch (const IdentityError &failure) {
        error = emailSignInErrorText(failure.code(), signUp);
    } catch (...) {
        // Kept rather than thrown on at once, so that setBusy(false) below runs first and the form
        // does not stay disabled.
        other = std::current_exception();
    }
    if (self)
        self->setBusy(false, error);
    if (other)
        std::rethrow_exception(other);
}

// Works from the e-mail field alone and never sets the busy state, so the form stays usable
// meanwhile. Identity errors of every code give the same failure text; other exceptions leave the
// task.
QCoro::Task<> SignInScreen::sendPasswordReset()
{
    QPointer<SignInScreen> self(this);
    const QString email = m_email->text().trimmed();
    // Trimming comes first, so a field of spaces also gets the prompt and no request is sent.
    if (email.isEmpty()) {
        m_error = currentCatalogue().signInResetPasswordPrompt();
        rebuild();
        co_return;
    }
    bool failed = false;
    try {
        co_await defaultIdentityClient().sendPasswordResetEmail(email);
    } catch (const IdentityError &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        self->m_error = currentCatalogue().passwordResetEmailFailed();
        self->rebuild();
        co_return;
    }
    // Names the address the request was made for, even if the field was edited during the wait.
    showSnackBar(self, currentCatalogue().passwordResetEmailSent(email), 4000);
}

// The page texts are taken before the browser step begins, so the reply page keeps the language
// the application had at that moment.
QCoro::Task<> SignInScreen::signInWithGoogle()
{
    QPointer<SignInScreen> self(this);
    setBusy(true, std::nullopt);
    std::optional<QString> error;
    try {
        co_await signInWithGoogleBrowser(defaultIdentityClient(), SignInPageTexts::fromCurrentCatalogue(),
                                         GoogleBrowserSignInOptions::fromConfig());
    } catch (const IdentityError &failure) {
        error = providerSignInErrorText(failure.code());
    } catch (const std::exception &) {
        // Unlike in signInWithEmail, a standard exception ends here as a general text and is not
        // passed on.
        error = providerSignInFailedText();
    }
    if (self)
        self->setBusy(false, error);
}
