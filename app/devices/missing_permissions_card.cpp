#include "app/devices/missing_permissions_card.h"

#include "app/devices/device_action_rules.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString askPermissionKey(const QString &deviceId, const QString &permission)
{
    return QStringLiteral("ask:") + deviceId + QLatin1Char(':') + permission;
}

QFrame *missingPermissionsCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                               QWidget *parent, std::function<QString()> shownId)
{
    if (!shownId)
        shownId = [id = device.id] { return id; };
    FamilyStore &state = session.store();
    const S &s = currentCatalogue();
    QFrame *card = dashboardCard(QStringLiteral("missingPermissionsCard"), s.deviceIssueMissingPermissions(), parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    auto *hint = new WrappedLabel(s.deviceIssueRemindExplainer(), card);
    setStyleRole(hint, QStringLiteral("muted"));
    column->addWidget(hint);
    const bool actions = deviceCardActionsAllowed(state);
    const bool accessibilityOff = device.status.warnings.contains(QStringLiteral("accessibilityOff"));
    for (const QString &permission : missingPermissions(device.status)) {
        const QString name = QStringLiteral("perm.") + permission;
        auto *row = new QHBoxLayout;
        const bool info = permission == QLatin1String("accessibility") && !accessibilityOff;
        auto *icon = new TextLabel(info ? QStringLiteral("ℹ") : QStringLiteral("⚠"), card);
        setStyleRole(icon, info ? QStringLiteral("muted") : QStringLiteral("alert"));
        row->addWidget(icon);
        QString labelText = permissionLabel(permission);
        if (info)
            labelText += QStringLiteral(" (") + s.commonOptional() + QLatin1Char(')');
        auto *label = new WrappedLabel(labelText, card);
        label->setObjectName(name);
        row->addWidget(label, 1);
        if (actions) {
            const bool busy = runner.isRunning(askPermissionKey(device.id, permission));
            auto *ask = new QPushButton(s.deviceIssueRemindButton(), card);
            ask->setObjectName(name + QStringLiteral(".ask"));
            ask->setFlat(true);
            ask->setEnabled(!busy);
            if (busy)
                row->addWidget(progressMark(name + QStringLiteral(".ask.progress"), card));
            row->addWidget(ask);
            const DeviceApi *client = &session.api().devices;
            QObject::connect(ask, &QPushButton::clicked, card, [&runner, client, shownId, permission] {
                const QString id = shownId();
                const QString key = askPermissionKey(id, permission);
                runner.run(key, [client, id, permission]() { return requestDevicePermission(*client, id, permission); },
                           currentCatalogue().deviceIssueReminded(permissionLabel(permission)));
            });
        }
        column->addLayout(row);
        if (permission == QLatin1String("accessibility") && accessibilityOff) {
            auto *extra = new WrappedLabel(s.healthAccessibilityTurnedOff(), card);
            extra->setObjectName(name + QStringLiteral(".off"));
            extra->setContentsMargins(28, 0, 0, 0);
            setStyleRole(extra, QStringLiteral("alert"));
            column->addWidget(extra);
        }
    }
    return card;
}
