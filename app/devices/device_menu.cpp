#include "app/devices/device_menu.h"

#include "app/devices/add_device_screen.h"
#include "app/devices/device_edit_requests.h"
#include "app/devices/move_device_dialog.h"
#include "app/devices/text_entry_dialog.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/l10n/user_text.h"
#include "app/kit/access_rules.h"
#include "app/devices/add_or_replace_sheet.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/dialog_layout.h"
#include "app/home/home_destinations.h"
#include "app/kit/navigation_kit.h"
#include "app/devices/replace_code_dialog.h"
#include "app/devices/replace_failed_dialog.h"
#include "app/kit/screen_texts.h"
#include "app/kit/snack_bar.h"
#include "app/kit/typed_confirm_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A message with one "OK" button.
class MessageDialog : public Screen
{
public:
    MessageDialog(QString title, QString message)
        : m_title(std::move(title))
        , m_message(std::move(message))
    {
        setObjectName(QStringLiteral("messageDialog"));
    }

protected:
    void setupContent() override
    {
        QPushButton *ok = filledButton(QStringLiteral("OK"), QStringLiteral("okButton"), body());
        connect(ok, &QPushButton::clicked, this, [this] { close(); });
        QVBoxLayout *column = buildDialogLayout(body(), m_title, {ok});
        auto *text = new QLabel(m_message, body());
        text->setObjectName(QStringLiteral("dialogBody"));
        text->setWordWrap(true);
        column->addWidget(text);
    }

private:
    QString m_title;
    QString m_message;
};

bool mayManageDevices(const FamilyStore &store, const ChildDevice &device)
{
    return canManageDevice(store, device) && hasFeatureAccess(store, device, QStringLiteral("devices"));
}

} // namespace

QStringList deviceMenuKeys(const FamilyStore &store, const ChildDevice &device)
{
    QStringList keys;
    if (!mayManageDevices(store, device))
        return keys;
    const bool shared = isSharedFromOtherFamily(store, device);
    const bool tv = device.platform == DevicePlatform::samsungTv;
    if (!shared && !tv)
        keys << QStringLiteral("linkCode");
    if (!tv)
        keys << QStringLiteral("uninstallCode");
    if (!shared)
        keys << QStringLiteral("renameChild") << QStringLiteral("renameDevice");
    if (!shared && !tv)
        keys << QStringLiteral("move");
    if (!shared)
        keys << QStringLiteral("remove");
    return keys;
}

QString switchFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceFailure &e) {
        // An older service answers the unknown path with a 404 naming it.
        if (e.status == 404 && e.message.contains(QStringLiteral("đường dẫn"))) {
            return textTables::switchFailure().text(QStringLiteral("serverTooOld"));
        }
        return serviceMessageText(e);
    } catch (...) {
        return userText(std::current_exception());
    }
}

DeviceMenuActions::DeviceMenuActions(SignedInSession &session, QWidget *context, LocalLockConfirm localLock)
    : QObject(context)
    , m_session(&session)
    , m_context(context)
    , m_localLock(std::move(localLock))
{
}

QCoro::Task<bool> DeviceMenuActions::passLocalLock(const QString &reason)
{
    if (!m_localLock)
        co_return true;
    const bool passed = co_await m_localLock(m_context, reason);
    co_return passed && mounted();
}

QCoro::Task<> DeviceMenuActions::reportInSnackBar(QCoro::Task<> request, QString success)
{
    std::exception_ptr error;
    try {
        co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (mounted())
        showSnackBar(m_context, error ? serviceMessageText(error) : success);
}

QCoro::Task<> DeviceMenuActions::run(const QString &key, ChildDevice device)
{
    if (key == u"linkCode")
        co_await chooseAddOrSwitch(device);
    else if (key == u"uninstallCode" && m_session && mounted())
        openAdaptiveScreen(new ChildDevicePasswordScreen(*m_session, device, m_localLock), m_context);
    else if (key == u"renameChild")
        co_await promptRenameChild(device.childName);
    else if (key == u"renameDevice")
        co_await promptRenameDevice(device);
    else if (key == u"move")
        co_await promptMoveDevice(device);
    else if (key == u"remove")
        co_await promptRemoveDevice(device);
}

QCoro::Task<> DeviceMenuActions::promptRenameDevice(ChildDevice device)
{
    const S &texts = currentTexts();
    const std::optional<QString> typed =
        co_await promptTextEntry(m_context, texts.deviceRename(), texts.deviceNameLabel(), device.name, 60);
    if (!typed || !mounted() || !m_session)
        co_return;
    const QString name = typed->trimmed();
    if (name.isEmpty() || name == device.name)
        co_return;
    co_await reportInSnackBar(renameDevice(*m_session, device, name), currentTexts().deviceRenamedTo(name));
}

QCoro::Task<> DeviceMenuActions::promptRenameChild(QString childName)
{
    const S &texts = currentTexts();
    const QString old = childName.trimmed();
    const std::optional<QString> typed = co_await promptTextEntry(m_context, texts.childRename(), texts.deviceChildNameLabel(),
                                                                  old, 40, texts.deviceRenameChildHint());
    if (!typed || !mounted() || !m_session)
        co_return;
    const QString name = typed->trimmed();
    if (name.isEmpty() || name == old)
        co_return;
    co_await reportInSnackBar(renameChild(*m_session, childName, name), currentTexts().deviceRenamedTo(name));
}

QCoro::Task<> DeviceMenuActions::promptMoveDevice(ChildDevice device)
{
    if (!m_session)
        co_return;
    const std::optional<QString> chosen = co_await showMoveDeviceDialog(m_context, moveTargetChildren(m_session->store(), device));
    if (!chosen || chosen->isEmpty() || !mounted())
        co_return;
    const S &texts = currentTexts();
    const bool confirmed =
        co_await showConfirmDialog(m_context, texts.deviceMoveToAnotherChild(), texts.deviceMoveConfirm(device.name, *chosen));
    if (!confirmed || !mounted())
        co_return;
    if (!co_await passLocalLock(texts.deviceMoveToAnotherChild()) || !m_session)
        co_return;
    co_await reportInSnackBar(moveDevice(*m_session, device, *chosen), currentTexts().deviceMoved(device.name, *chosen));
}

QCoro::Task<> DeviceMenuActions::promptRemoveDevice(ChildDevice device)
{
    const S &texts = currentTexts();
    const QString title = texts.deviceRemoveItemQuestion(device.name);
    const bool typed = co_await confirmByTypingDelete(m_context, title, texts.deviceRemoveBody());
    if (!typed || !mounted())
        co_return;
    if (!co_await passLocalLock(texts.deviceRemoveConfirm(device.name)) || !m_session)
        co_return;
    std::exception_ptr error;
    try {
        co_await deleteDevice(*m_session, device);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && mounted())
        co_await showAppDialog(m_context, new MessageDialog(title, serviceMessageText(error)));
}

QCoro::Task<> DeviceMenuActions::chooseAddOrSwitch(ChildDevice device)
{
    bool replace = false;
    if (device.platform != DevicePlatform::samsungTv) {
        const std::optional<bool> choice = co_await askAddOrReplaceDevice(m_context, device);
        if (!choice || !mounted())
            co_return;
        replace = *choice;
    }
    if (replace) {
        co_await startDeviceSwitch(device);
    } else if (openAddDevice) {
        openAddDevice(device.childName.trimmed());
    }
}

QCoro::Task<> DeviceMenuActions::startDeviceSwitch(ChildDevice device)
{
    const QString title = deviceReplaceText(QStringLiteral("menu"));
    const QString ask = fillPlaceholders(deviceReplaceText(QStringLiteral("ask")), {{QStringLiteral("device"), device.name}});
    const bool confirmed = co_await showConfirmDialog(m_context, title, ask);
    if (!confirmed || !mounted())
        co_return;
    if (!co_await passLocalLock(title) || !m_session)
        co_return;
    std::optional<QString> code;
    std::exception_ptr error;
    try {
        code = co_await requestSwitchCode(m_session->api().devices, device.id);
    } catch (...) {
        error = std::current_exception();
    }
    if (!mounted())
        co_return;
    if (error) {
        co_await showAppDialog(m_context, new ReplaceFailedDialog(switchFailureText(error)));
        co_return;
    }
    co_await showAppDialog(m_context, new ReplaceCodeDialog(*code, shownSwitchCode(*code)));
}

namespace {

// One menu action with its own actions object, gone when the action ends.
QCoro::Task<> runMenuItem(DeviceMenuActions *actions, QString key, ChildDevice device)
{
    QPointer<DeviceMenuActions> guard(actions);
    co_await actions->run(key, std::move(device));
    if (guard)
        guard->deleteLater();
}

void openAddDeviceScreen(SignedInSession &session, QWidget *context, std::optional<QString> child)
{
    openAdaptiveScreen(new AddDeviceScreen(session, std::move(child)), context);
}

} // namespace

void registerDeviceMenu(LocalLockConfirm localLock)
{
    setHomeDestination(QStringLiteral("add"),
                       [](const HomeContext &home) { openAddDeviceScreen(home.session, home.context, std::nullopt); });
    for (const QString &key : {QStringLiteral("linkCode"), QStringLiteral("renameChild"), QStringLiteral("renameDevice"),
                               QStringLiteral("move"), QStringLiteral("remove")}) {
        setHomeDestination(key, [key, localLock](const HomeContext &home) {
            if (!home.device)
                return;
            auto *actions = new DeviceMenuActions(home.session, home.context, localLock);
            SignedInSession *session = &home.session;
            QPointer<QWidget> context(home.context);
            actions->openAddDevice = [session, context](const QString &child) {
                if (context)
                    openAddDeviceScreen(*session, context, child);
            };
            startDetached(runMenuItem(actions, key, *home.device));
        });
    }
}
