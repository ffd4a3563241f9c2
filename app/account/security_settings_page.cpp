#include "app/account/security_settings_page.h"

#include "app/account/auto_lock_dialog.h"
#include "app/account/confirm_with_local_lock.h"
#include "app/account/local_lock_controller.h"
#include "app/account/lock_icons.h"
#include "app/account/pin_dialog.h"
#include "app/account/pin_setup_screen.h"
#include "app/kit/setting_switch.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct RowItem {
    QString objectName;
    QString title;
    QString subtitle;
    LockIconName icon;
    bool enabled = true;
    std::optional<bool> switchOn; // a switch row; else a row with a chevron
};

QAbstractButton *settingRow(const RowItem &item, QWidget *parent, std::function<void(bool)> onClick)
{
    const AppTheme &theme = currentTheme();
    ChoiceRow::Look look;
    look.leading = lockIcon(item.icon, item.enabled ? theme.text : theme.secondaryText);
    auto *row = new ChoiceRow(item.title, item.subtitle, look, parent);
    row->setObjectName(item.objectName);
    row->setEnabled(item.enabled);
    if (item.switchOn) {
        auto *toggle = new SettingSwitch(*item.switchOn, row);
        toggle->setObjectName(item.objectName + QStringLiteral("Switch"));
        toggle->setEnabled(item.enabled);
        row->layout()->addWidget(toggle);
        // The switch and the row around it ask for the same change.
        QObject::connect(toggle, &QAbstractButton::clicked, row, [onClick, on = *item.switchOn] { onClick(!on); });
    } else {
        auto *chevron = new QLabel(row);
        QPixmap pixmap = lockIconPixmap(LockIconName::chevron, 20, theme.secondaryText, row->devicePixelRatioF());
        if (row->layoutDirection() == Qt::RightToLeft)
            pixmap = pixmap.transformed(QTransform().scale(-1, 1));
        chevron->setPixmap(pixmap);
        row->layout()->addWidget(chevron);
    }
    const bool on = item.switchOn.value_or(false);
    QObject::connect(row, &QAbstractButton::clicked, row, [onClick, on] { onClick(!on); });
    return row;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("kind", "divider");
    return line;
}

} // namespace

SecuritySettingsPage::SecuritySettingsPage(LocalLockController *controller, Account account, QWidget *parent)
    : Screen(parent)
    , m_controller(controller)
    , m_account(std::move(account))
{
    setObjectName(QStringLiteral("securitySettingsPage"));
    if (controller)
        connect(controller, &LocalLockController::changed, this, &Component::scheduleRebuild);
    start();
}

QCoro::Task<void> SecuritySettingsPage::start()
{
    QPointer<SecuritySettingsPage> self(this);
    QPointer<LocalLockController> controller = m_controller;
    if (!controller)
        co_return;
    if (!controller->state().loaded) {
        try {
            co_await controller->loadLocalLockSettings();
        } catch (const std::exception &) {
            // The page shows the settings as they are.
        }
        if (!self || !controller)
            co_return;
    }
    const LocalLockController::SystemAuthOffer offer = co_await controller->systemAuthOffer();
    if (!self)
        co_return;
    m_systemAuthAvailable = offer.available;
    m_systemAuthLabel = offer.label;
    scheduleRebuild();
}

QString SecuritySettingsPage::biometricName() const
{
    return m_systemAuthLabel.isEmpty() ? currentTexts().lockMethodBiometrics() : m_systemAuthLabel;
}

void SecuritySettingsPage::setupContent()
{
    const S &texts = currentTexts();
    const AppTheme &theme = currentTheme();
    body()->setProperty("kind", "page");
    body()->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTopBar(this, texts.securityTitle(), body()));

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 8, 20, 24);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *shield = new QLabel(page);
    shield->setPixmap(lockIconPixmap(LockIconName::shield, 28, theme.accent, devicePixelRatioF()));
    heading->addWidget(shield);
    auto *headingText = new QLabel(texts.lockHeading(), page);
    headingText->setObjectName(QStringLiteral("securityHeading"));
    headingText->setFont(theme.heading3);
    heading->addWidget(headingText, 1);
    column->addLayout(heading);

    auto *card = new QFrame(page);
    card->setObjectName(QStringLiteral("securityCard"));
    card->setProperty("kind", "card");
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 6, 0, 6);
    rows->setSpacing(0);
    column->addWidget(card);

    const LocalLockState state = m_controller ? m_controller->state() : LocalLockState{};
    const bool hasPin = state.hasPin();
    const bool active = state.isLockActive();
    const int idleMinutes = int(std::chrono::duration_cast<std::chrono::minutes>(state.idleTime).count());
    const QString name = biometricName();
    const bool faceKind = name.contains(QLatin1String("Face")) || name == texts.biometricFaceRecognition();
    QPointer<SecuritySettingsPage> self(this);
    auto add = [&](const RowItem &item, std::function<void(bool)> onClick) {
        if (rows->count() > 0)
            rows->addWidget(divider(card));
        rows->addWidget(settingRow(item, card, std::move(onClick)));
    };

    add({QStringLiteral("pinRow"), texts.pinChange(), texts.pinSharedByAllDevices(), LockIconName::pin, true, {}},
        [self](bool) { if (self) self->openPinChange(); });
    add({QStringLiteral("lockRow"), texts.appLockWithPin(), texts.lockOnlyParentCanOpen(), LockIconName::lock, hasPin, active},
        [self](bool on) { if (self) self->toggleLockOption(on); });
    add({QStringLiteral("autoLockRow"), texts.appLockWhenIdle(), autoLockMinutesText(idleMinutes), LockIconName::timer,
         active, {}},
        [self](bool) { if (self) self->pickAutoLockMinutes(); });
    add({QStringLiteral("lockOnLeaveRow"), texts.appLockOnAppSwitch(), texts.lockRelocksAfter30Seconds(),
         LockIconName::lock, active, active && state.lockOnLeave},
        [self](bool on) { if (self) self->toggleLockOnLeave(on); });
    add({QStringLiteral("systemAuthRow"), texts.lockAllowUnlockingWith(name),
         m_systemAuthAvailable ? QString() : texts.lockSystemAuthNotAvailable(),
         faceKind ? LockIconName::face : LockIconName::fingerprint, m_systemAuthAvailable && hasPin, state.useBio},
        [self](bool on) { if (self) self->setBiometricUnlock(on); });
    add({QStringLiteral("confirmSensitiveRow"), texts.lockAskAgainForImportant(), texts.lockImportantActionsDetail(),
         LockIconName::shield, hasPin, hasPin && state.confirmSensitive},
        [self](bool on) { if (self) self->setConfirmSensitive(on); });
    const std::optional<QString> email = m_account.passwordAccountEmail ? m_account.passwordAccountEmail() : std::nullopt;
    if (email) {
        add({QStringLiteral("passwordResetRow"), texts.accountChangeSignInPassword(), texts.accountSendResetEmailTo(*email),
             LockIconName::lock, true, {}},
            [self, address = *email](bool) { if (self) self->sendPasswordReset(address); });
    }

    auto *footnote = new QLabel(texts.appLockThisDeviceOnly(), page);
    footnote->setObjectName(QStringLiteral("securityFootnote"));
    footnote->setProperty("kind", "secondary");
    footnote->setFont(theme.small);
    footnote->setWordWrap(true);
    footnote->setAlignment(leadingTextAlignment());
    column->addWidget(footnote);
    column->addStretch(1);
    // As tall as its rows, up to the window; it scrolls only past that.
    layout->addWidget(tallVerticalScrollArea(page, body()), 1);
}

QCoro::Task<void> SecuritySettingsPage::openPinChange()
{
    QPointer<SecuritySettingsPage> self(this);
    QPointer<LocalLockController> controller = m_controller;
    if (!controller)
        co_return;
    const QString reason = currentTexts().pinChange();
    const bool allowed = co_await confirmWithLocalLock(*controller, reason, pinDialogOpener(controller, this));
    if (!allowed || !self || !controller)
        co_return;
    auto *setup = new PinSetupScreen(controller, {}, true);
    QPointer<PinSetupScreen> screen(setup);
    // The change form closes itself once the PIN is saved.
    setup->setDoneAction([screen] {
        if (screen)
            screen->close(true);
    });
    const QVariant result = co_await pushAdaptiveScreen(setup, this);
    if (self && resultIsTrue(result))
        showSnackBar(self, currentTexts().pinChanged());
}

QCoro::Task<void> SecuritySettingsPage::toggleLockOption(bool on)
{
    return switchGuarded(on, currentTexts().appLockWithPin(), &LocalLockController::setLockEnabled);
}

QCoro::Task<void> SecuritySettingsPage::toggleLockOnLeave(bool on)
{
    return switchGuarded(on, currentTexts().appLockOnAppSwitch(), &LocalLockController::setLockOnLeave);
}

QCoro::Task<void> SecuritySettingsPage::switchGuarded(bool on, QString reason,
                                                      QCoro::Task<void> (LocalLockController::*set)(bool))
{
    QPointer<LocalLockController> controller = m_controller;
    if (!controller)
        co_return;
    // Turning a switch off weakens the lock: the parent confirms first.
    if (!on) {
        const bool verified = co_await verifyParentIdentity(controller, reason, this);
        if (!verified)
            co_return;
    }
    if (controller)
        co_await (controller.data()->*set)(on);
}

QCoro::Task<void> SecuritySettingsPage::pickAutoLockMinutes()
{
    QPointer<SecuritySettingsPage> self(this);
    QPointer<LocalLockController> controller = m_controller;
    if (!controller)
        co_return;
    const int current = int(std::chrono::duration_cast<std::chrono::minutes>(controller->state().idleTime).count());
    const QVariant picked = co_await showAppDialog(this, new AutoLockDialog(current));
    if (!self || !controller || picked.typeId() != QMetaType::Int)
        co_return;
    const int choice = picked.toInt();
    if (choice == current)
        co_return;
    // Turning the idle lock off, or making it later, weakens the lock.
    const bool weakening = choice == 0 || (current != 0 && choice > current);
    if (weakening) {
        // Awaited as a statement: GCC 12 leaks frames awaited inside a short-circuit test.
        const bool verified = co_await verifyParentIdentity(controller, currentTexts().appLockWhenIdle(), this);
        if (!verified)
            co_return;
    }
    if (controller)
        co_await controller->setAutoLockMinutes(choice);
}

QCoro::Task<void> SecuritySettingsPage::setBiometricUnlock(bool on)
{
    QPointer<SecuritySettingsPage> self(this);
    QPointer<LocalLockController> controller = m_controller;
    if (!controller)
        co_return;
    const bool saved = co_await controller->setLocalLockEnabled(on);
    if (!saved && self)
        showSnackBar(self, currentTexts().lockNotVerifiedNotOn());
}

QCoro::Task<void> SecuritySettingsPage::setConfirmSensitive(bool on)
{
    QPointer<LocalLockController> controller = m_controller;
    if (controller)
        co_await controller->setConfirmSensitive(on);
}

QCoro::Task<void> SecuritySettingsPage::sendPasswordReset(QString email)
{
    QPointer<SecuritySettingsPage> self(this);
    // Held here: the page may go while the e-mail is on its way.
    const std::function<QCoro::Task<void>(QString)> send = m_account.sendPasswordReset;
    if (!send)
        co_return;
    bool sent = false;
    try {
        co_await send(email);
        sent = true;
    } catch (const std::exception &) {
        sent = false;
    }
    if (self)
        showSnackBar(self, sent ? currentTexts().passwordResetEmailSent(email) : currentTexts().passwordResetEmailFailed());
}
