/*
 * Adapts the update controller to the manifest interface, passing on its versions and change
 * signal, and keeps one shared adapter as a child of the application's controller.
 */
#include "app/devices/update_controller_manifest.h"

#include "app/account/app_update_controller.h"

UpdateControllerManifest::UpdateControllerManifest(AppUpdateController &controller, QObject *parent)
    : QObject(parent), m_controller(&controller)
{
    connect(&controller, &AppUpdateController::changed, this, &UpdateControllerManifest::changed);
}

std::optional<QString> UpdateControllerManifest::version(const QString &key) const
{
    // The controller may be deleted first; its versions are then unknown, just like a key the
    // manifest lacks.
    if (!m_controller)
        return std::nullopt;
    const auto it = m_controller->manifest().constFind(key);
    if (it == m_controller->manifest().cend())
        return std::nullopt;
    return it->version;
}

QCoro::Task<> UpdateControllerManifest::refresh()
{
    if (m_controller)
        co_await m_controller->refreshChildAppManifest();
}

UpdateControllerManifest &appChildAppManifest()
{
    AppUpdateController &controller = appUpdateController();
    // Looking among the direct children finds the earlier adapter, so no static pointer can
    // outlive the controller.
    auto *manifest = controller.findChild<UpdateControllerManifest *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manifest)
        manifest = new UpdateControllerManifest(controller, &controller);
    return *manifest;
}

AppUpdateController *UpdateControllerManifest::controller() const
{
    return m_controller;
}
