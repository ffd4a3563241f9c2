#include "app/home/screen_start_hooks.h"

#include "app/service/family_store.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

std::optional<QString> &saveFolder()
{
    static std::optional<QString> folder;
    return folder;
}

} // namespace

const std::optional<QString> &filesSaveFolderSetting()
{
    return saveFolder();
}

void setFilesSaveFolderSetting(std::optional<QString> folder)
{
    saveFolder() = std::move(folder);
}

void observeAppLifecycle(QWidget *screen, std::function<void(bool foreground)> onChange)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || !onChange)
        return;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, screen,
                     [onChange = std::move(onChange)](Qt::ApplicationState state) {
                         onChange(state == Qt::ApplicationActive);
                     });
}

void startFilesScreen(Screen *screen, std::function<void(bool)> onLifecycle, const std::function<void()> &initFilesScreen)
{
    QPointer<Screen> shown(screen);
    observeAppLifecycle(screen, std::move(onLifecycle));
    if (initFilesScreen)
        initFilesScreen();
    PreferencesStore *prefs = openPreferences();
    if (!prefs)
        return;
    const std::optional<QString> folder = prefs->getString(QLatin1String(kFilesSaveDirKey));
    if (!folder || folder->isEmpty() || !shown || shown->isFinished())
        return;
    setFilesSaveFolderSetting(*folder);
    shown->rebuild();
}

void startTvScreen(Screen *screen, std::function<void(bool)> onLifecycle, bool mayListTvs,
                   const std::function<void()> &fetchLinkedTvs)
{
    observeAppLifecycle(screen, std::move(onLifecycle));
    if (mayListTvs && fetchLinkedTvs)
        fetchLinkedTvs();
}

void startCameraScreen(bool canEdit, const std::function<void()> &start, const std::function<void()> &markForbidden)
{
    if (canEdit) {
        if (start)
            start();
    } else if (markForbidden) {
        markForbidden();
    }
}

void followCameraSession(bool cameraActive, bool &talking, const std::function<void()> &endTalk,
                         const std::function<void()> &refresh)
{
    if (!cameraActive) {
        talking = false;
        if (endTalk)
            endTalk();
    }
    if (refresh)
        refresh();
}
