#pragma once

#include "app/devices/child_app_update_card.h"

#include <QObject>
#include <QPointer>

class AppUpdateController;

// The child programs' versions as the update controller read them from the
// update manifest; `changed` when it read the manifest again.
class UpdateControllerManifest : public QObject, public ChildAppManifest {
    Q_OBJECT
public:
    explicit UpdateControllerManifest(AppUpdateController &controller, QObject *parent = nullptr);

    std::optional<QString> version(const QString &key) const override;
    QCoro::Task<> refresh() override;
    AppUpdateController *controller() const;

Q_SIGNALS:
    void changed();

private:
    QPointer<AppUpdateController> m_controller;
};

// The one over the application's update controller, made at first use and
// living as long as that controller. UI thread only.
UpdateControllerManifest &appChildAppManifest();
