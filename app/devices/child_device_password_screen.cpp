#include "app/devices/child_device_password_screen.h"

#include "app/devices/child_device_password.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/kit/save_with_feedback.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/api/device_api.h"
#include "app/kit/shown_task.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/snack_bar.h"
#include "app/kit/app_theme.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

QCoro::Task<UninstallCode> requestUninstallCode(const DeviceApi &devices, QString deviceId)
{
    const UninstallCode result = co_await devices.uninstallCode(deviceId);
    co_return result;
}

QString formatRemovalCode(const QString &code)
{
    if (code.size() <= 4)
        return code;
    return code.left(4) + QLatin1Char(' ') + code.mid(4);
}

ChildDevicePasswordScreen::ChildDevicePasswordScreen(SignedInSession &session, const ChildDevice &device,
                                                     LocalLockConfirm confirm, QWidget *parent)
    : Screen(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("childPasswordScreen"));
}

void ChildDevicePasswordScreen::setupContent()
{
    const S &s = currentCatalogue();
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    const bool hasPassword = device && device->policy.pcPassword.has_value();
    const bool desktop = device && isDesktopDevice(*device);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *title = new QLabel(desktop ? s.computerPasswordTitle() : s.computerPasswordDeviceLabel(), body());
    title->setObjectName(QStringLiteral("childPassword.title"));
    title->setFont(appFont(TextStyle::passwordTitle, title->font()));
    column->addWidget(title);
    auto *explain = new QLabel(desktop ? s.computerPasswordExplainer() : s.childPasswordExplainer(), body());
    explain->setWordWrap(true);
    setStyleRole(explain, QStringLiteral("muted"));
    column->addWidget(explain);

    auto field = [&](const QString &name, const QString &label, QString *text) {
        column->addWidget(new QLabel(label, body()));
        auto *edit = new QLineEdit(*text, body());
        edit->setObjectName(name);
        edit->setEchoMode(QLineEdit::Password);
        connect(edit, &QLineEdit::textChanged, this, [text](const QString &value) { *text = value; });
        column->addWidget(edit);
    };
    field(QStringLiteral("childPassword.password"), hasPassword ? s.accountNewPassword() : s.signInPasswordLabel(),
          &m_password);
    field(QStringLiteral("childPassword.confirm"), s.pinReEnterLabel(), &m_repeat);
    if (!m_errorText.isEmpty()) {
        auto *error = new QLabel(m_errorText, body());
        error->setObjectName(QStringLiteral("childPassword.error"));
        setStyleRole(error, QStringLiteral("red"));
        error->setWordWrap(true);
        column->addWidget(error);
    }
    auto *save = new QPushButton(hasPassword ? s.accountChangePassword() : s.computerPasswordSet(), body());
    save->setObjectName(QStringLiteral("childPassword.save"));
    save->setEnabled(!m_busy);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] { startShown(this, saveChildDevicePassword()); });
    column->addWidget(save);
    if (hasPassword) {
        auto *remove = new QPushButton(s.computerPasswordRemove(), body());
        remove->setObjectName(QStringLiteral("childPassword.remove"));
        remove->setFlat(true);
        connect(remove, &QPushButton::clicked, this,
                [this] { startShown(this, removeChildDevicePassword()); });
        column->addWidget(remove);
        // A forgotten password needs no old one: a new one or a removal code.
        auto *forgot = new QLabel(s.computerPasswordForgotHelp(), body());
        forgot->setObjectName(QStringLiteral("childPassword.forgotHelp"));
        forgot->setWordWrap(true);
        setStyleRole(forgot, QStringLiteral("muted"));
        column->addWidget(forgot);
    }
    auto *line = new QFrame(body());
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("🔓"), body()));
    auto *infoText = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(s.uninstallCodeTitle().toHtmlEscaped(),
                                                                       s.removalHowToSteps().toHtmlEscaped()),
                                body());
    infoText->setTextFormat(Qt::RichText);
    infoText->setWordWrap(true);
    info->addWidget(infoText, 1);
    column->addLayout(info);
    auto *code = new QPushButton(s.deviceGetUninstallCode(), body());
    code->setObjectName(QStringLiteral("childPassword.removalCode"));
    code->setEnabled(canEdit(m_state));
    connect(code, &QPushButton::clicked, this, [this] { startShown(this, showUninstallCode()); });
    column->addWidget(code);
    column->addStretch(1);
}

QCoro::Task<bool> ChildDevicePasswordScreen::confirmLocally(QString reason)
{
    if (!m_confirm)
        co_return true;
    const bool confirmed = co_await m_confirm(this, std::move(reason));
    co_return confirmed;
}

QCoro::Task<> ChildDevicePasswordScreen::saveChildDevicePassword()
{
    if (m_busy)
        co_return;
    const S &s = currentCatalogue();
    const QString password = m_password; // as typed: blanks count
    if (password.size() < kChildPasswordMinLength) {
        m_errorText = s.signUpPasswordTooShort();
        rebuild();
        co_return;
    }
    if (password != m_repeat) {
        m_errorText = s.pinEntriesDoNotMatch();
        rebuild();
        co_return;
    }
    QPointer<ChildDevicePasswordScreen> self(this);
    const bool confirmed = co_await confirmLocally(s.computerPasswordChangeConfirm());
    if (!self || !confirmed)
        co_return;
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    if (!device)
        co_return;
    // Disabled before the 60000 rounds run on this thread.
    m_busy = true;
    rebuild();
    DevicePolicy next = device->policy;
    next.pcPassword = hashChildDevicePassword(password);
    QPointer<QWidget> context(window());
    const bool saved = co_await saveWithFeedback(context, putDevicePolicy(m_session, m_deviceId, std::move(next)));
    if (!self)
        co_return;
    if (saved) {
        self->close(true);
        co_return;
    }
    self->m_busy = false;
    self->rebuild();
}

QCoro::Task<> ChildDevicePasswordScreen::removeChildDevicePassword()
{
    const S &s = currentCatalogue();
    QPointer<ChildDevicePasswordScreen> self(this);
    const bool yes = co_await showConfirmDialog(this, s.computerPasswordRemoveQuestion(), s.computerPasswordRemoveEffect());
    if (!self || !yes)
        co_return;
    const bool confirmed = co_await confirmLocally(s.computerPasswordRemoveConfirm());
    if (!self || !confirmed)
        co_return;
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    if (!device)
        co_return;
    DevicePolicy next = device->policy;
    next.pcPassword.reset();
    co_await putDevicePolicy(m_session, m_deviceId, std::move(next));
    if (self)
        self->close(true);
}

QCoro::Task<> ChildDevicePasswordScreen::showUninstallCode()
{
    QPointer<ChildDevicePasswordScreen> self(this);
    const bool confirmed = co_await confirmLocally(currentCatalogue().uninstallCodeTitle());
    if (!self || !confirmed)
        co_return;
    QPointer<QWidget> context(window());
    try {
        const UninstallCode code = co_await requestUninstallCode(m_session.api().devices, m_deviceId);
        if (!self)
            co_return;
        co_await showAppDialog(self, new RemovalCodeDialog(code));
    } catch (const std::exception &) {
        if (context)
            showSnackBar(context, userText(std::current_exception()));
    }
}

RemovalCodeDialog::RemovalCodeDialog(UninstallCode code, QWidget *parent) : Screen(parent), m_code(std::move(code))
{
    setObjectName(QStringLiteral("removalCodeDialog"));
    setPresentation(Presentation::dialog);
}

void RemovalCodeDialog::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    auto *title = new QLabel(s.uninstallCodeTitle(), body());
    setStyleRole(title, QStringLiteral("sheetTitle"));
    column->addWidget(title);
    auto *code = new QLabel(formatRemovalCode(m_code.code), body());
    code->setObjectName(QStringLiteral("removalCode.code"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = appFont(TextStyle::removalCode, code->font());
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    code->setFont(font);
    column->addWidget(code);
    column->addSpacing(12);
    const QString until = QLocale().toString(m_code.validUntil.toLocalTime().time(), QLocale::ShortFormat);
    auto *valid = new QLabel(s.deviceRemovalCodeHint(until), body());
    valid->setObjectName(QStringLiteral("removalCode.validity"));
    valid->setWordWrap(true);
    column->addWidget(valid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, body());
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { close(true); });
    column->addWidget(buttons);
}
