/*
 * Fills the shared PIN entry screen with the content of a locked application and passes the
 * outcome on. The Enter action of the field and the unlock button both go through submitPin() of
 * the base class, and pinAccepted() then calls the owner's unlock action. The screen changes no
 * lock state itself; system authentication and a forgotten PIN are likewise handed to the owner's
 * callbacks.
 */
#include "app/account/lock_screen.h"

#include "app/account/local_lock_controller.h"
#include "app/account/lock_page_layout.h"
#include "app/account/pin_error_text.h"
#include "app/account/pin_field.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LockScreen::LockScreen(LocalLockController *controller, std::optional<QString> systemAuthLabel, Actions actions,
                       QWidget *parent)
    : PinEntryScreen(controller, parent)
    , m_systemAuthLabel(std::move(systemAuthLabel))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("lockScreen"));
    // Opened during a lock-out: say so before anything is typed.
    if (controller && controller->pinLockoutRemaining())
        m_errorText = pinErrorText(PinCheck::locked, *controller);
}

// Reads the label and error text stored by the constructor, so it has to run after construction; a
// virtual call from the base constructor would not reach this override.
void LockScreen::setupContent()
{
    const S &texts = currentTexts();
    const AppTheme &theme = currentTheme();
    QVBoxLayout *column = buildLockPage(body(), {LockIconName::lock, texts.lockAppLockedTitle(),
                                                 texts.lockOnlyParentCanOpen(), true});
    auto *note = new QLabel(texts.pinEntryExplainer(), body());
    note->setObjectName(QStringLiteral("lockNote"));
    note->setProperty("kind", "secondary");
    note->setFont(appFont(TextStyle::note, theme.small));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addSpacing(8);

    // m_field comes from the base class and is created here, so it must not be used before this
    // step.
    m_field = new PinField({texts.pinEnter(), m_errorText, [this] { submitPin(); }, true}, body());
    column->addWidget(m_field);

    QPushButton *unlock = wideButton(texts.deviceUnlock(), QStringLiteral("unlockButton"), true, body());
    connect(unlock, &QPushButton::clicked, this, [this] { submitPin(); });
    column->addWidget(unlock);
    // Whether the button exists is settled by the label given at construction; a label that
    // becomes known later needs a new screen.
    if (m_systemAuthLabel) {
        QPushButton *systemAuth = wideButton(texts.lockUnlockWith(*m_systemAuthLabel),
                                             QStringLiteral("systemAuthButton"), false, body());
        systemAuth->setIcon(lockIcon(LockIconName::fingerprint, theme.accent));
        systemAuth->setIconSize(QSize(22, 22));
        connect(systemAuth, &QPushButton::clicked, this, [this] {
            if (m_actions.systemAuth)
                m_actions.systemAuth();
        });
        column->addWidget(systemAuth);
    }
    // Added with an alignment, this button keeps its own width instead of filling the column.
    QPushButton *forgot = textButton(texts.pinForgot(), QStringLiteral("forgotPinButton"), body());
    connect(forgot, &QPushButton::clicked, this, [this] {
        if (m_actions.forgotPin)
            m_actions.forgotPin();
    });
    column->addWidget(forgot, 0, Qt::AlignHCenter);
}

void LockScreen::pinAccepted()
{
    // Each action may be left empty, and calling an empty std::function would throw, hence the
    // test.
    if (m_actions.unlock)
        m_actions.unlock();
}
