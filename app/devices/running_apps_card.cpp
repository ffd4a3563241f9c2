#include "app/devices/running_apps_card.h"

#include "app/devices/device_action_rules.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/shown_task.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QCoro::Task<> confirmAndBlock(QPointer<QWidget> context, SignedInSession *session, DeviceActionRunner *runner,
                              QString deviceId, QString deviceName, ProcessEntry app)
{
    const S &s = currentCatalogue();
    const bool yes = co_await showConfirmDialog(context, s.rulesBlockQuestion(app.name),
                                                s.rulesAppBlockedNotice(app.name, deviceName));
    // The runner belongs to the dashboard, which the context lives in.
    if (!yes || !context)
        co_return;
    runner->run(blockAppKey(deviceId, app.id), [session, deviceId, app]() { return addAppToDeviceRules(*session, deviceId, app); },
                currentCatalogue().rulesBlockedItem(app.name));
}

void addButton(QHBoxLayout *row, QWidget *parent, const QString &name, const QString &text, bool busy, bool danger,
               std::function<void()> onClick)
{
    if (busy)
        row->addWidget(progressMark(name + QStringLiteral(".progress"), parent));
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setEnabled(!busy);
    if (danger)
        setStyleRole(button, QStringLiteral("alert"));
    QObject::connect(button, &QPushButton::clicked, parent, std::move(onClick));
    row->addWidget(button);
}

} // namespace

QString closeAppKey(const QString &deviceId, const QString &appId)
{
    return QStringLiteral("close:") + deviceId + QLatin1Char(':') + appId;
}

QString blockAppKey(const QString &deviceId, const QString &appId)
{
    return QStringLiteral("block:") + deviceId + QLatin1Char(':') + appId;
}

QFrame *runningAppsCard(SignedInSession &session, const ChildDevice &device, bool online, DeviceActionRunner &runner,
                        QWidget *parent, std::function<QString()> shownId)
{
    // The buttons act on the device shown when the click comes (a card
    // kept for another device with the same apps), by default this one.
    if (!shownId)
        shownId = [id = device.id] { return id; };
    FamilyStore &state = session.store();
    const S &s = currentCatalogue();
    QFrame *card = dashboardCard(QStringLiteral("runningAppsCard"), s.deviceOpenOnDevice(), parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    if (!online || device.status.runningApps.isEmpty()) {
        // A computer and a phone are named as what they are.
        const bool desktop = isDesktopDevice(device);
        auto *title = new WrappedLabel((online ? QStringLiteral("🗔  ") + (desktop ? s.deviceNoOpenApps() : s.deviceNoOpenAppsPhone())
                                         : QStringLiteral("⏻  ")
                                               + (desktop ? s.deviceComputerOffline() : s.deviceNotConnected())),
                                 card);
        title->setObjectName(online ? QStringLiteral("runningApps.none") : QStringLiteral("runningApps.offline"));
        column->addWidget(title);
        auto *sub = new WrappedLabel(online ? (desktop ? s.deviceRunningAppsNote() : s.deviceRunningAppsNotePhone()) : s.deviceNoContactHint(),
                                     card);
        setStyleRole(sub, QStringLiteral("muted"));
        column->addWidget(sub);
        return card;
    }
    const bool actions = deviceCardActionsAllowed(state);
    const std::set<QString> blocked = device.policy.apps.enabled ? device.policy.apps.blockedApps : std::set<QString>{};
    for (const ProcessEntry &app : device.status.runningApps) {
        const QString name = QStringLiteral("app.") + app.id;
        auto *row = new QHBoxLayout;
        row->addWidget(new LetterAvatar(app.name, 32, card));
        auto *texts = new QVBoxLayout;
        auto *title = new TextLabel(app.name, card);
        title->setObjectName(name);
        setStyleRole(title, QStringLiteral("semibold"));
        texts->addWidget(title);
        if (app.id == app.process.toLower()) {
            auto *process = new TextLabel(app.process, card);
            setStyleRole(process, QStringLiteral("muted caption"));
            texts->addWidget(process);
        }
        row->addLayout(texts, 1);
        if (actions) {
            const DeviceApi *client = &session.api().devices;
            DeviceActionRunner *run = &runner;
            addButton(row, card, name + QStringLiteral(".close"), s.remoteEnd(), runner.isRunning(closeAppKey(device.id, app.id)), false,
                      [run, client, shownId, app] {
                          const QString id = shownId();
                          run->run(closeAppKey(id, app.id), [client, id, app]() { return closeRunningApp(*client, id, app.id); },
                                   currentCatalogue().deviceCloseAppSent(app.name));
                      });
            // A block on its way stays shown with its progress, though the
            // state already holds the app as blocked.
            const bool blocking = runner.isRunning(blockAppKey(device.id, app.id));
            if (!blocked.count(app.id) || blocking) {
                SignedInSession *st = &session;
                QPointer<QWidget> context = runner.context();
                addButton(row, card, name + QStringLiteral(".block"), s.rulesBlock(), blocking, true,
                          [context, st, run, shownId, app] {
                              const QString id = shownId();
                              const ChildDevice *current = st->store().state().device(id);
                              if (!current)
                                  return;
                              startShown(context.data(), confirmAndBlock(context, st, run, id, current->name, app));
                          });
            }
        }
        column->addLayout(row);
    }
    return card;
}
