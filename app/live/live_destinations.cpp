#include "app/live/live_destinations.h"

#include "app/home/home_destinations.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/live/file_browser_registration.h"
#include "app/live/camera_talk_registration.h"
#include "app/live/remote_control_screen.h"
#include "app/live/session_history_screen.h"
#include "app/service/child_device.h"

void openFullPage(Screen *screen, QWidget *context)
{
    // Opened from a device's page: it belongs to that device.
    Navigator::DeviceScope scope(context);
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        navigator = rootNavigator();
    if (navigator)
        navigator->push(screen);
    else
        openAdaptiveScreen(screen, context);
}

void registerLiveSessions(std::function<webrtc::MediaEngine &()> engine)
{
    registerCameraAndTalk(engine);
    setHomeDestination(QStringLiteral("remoteView"), [engine](const HomeContext &home) {
        if (!home.device)
            return;
        openFullPage(new RemoteControlScreen(home.session, engine(), *home.device), home.context);
    });
    setHomeDestination(QStringLiteral("rcHistory"), [](const HomeContext &home) {
        if (home.device)
            openFullPage(new SessionHistoryScreen(home.session, *home.device), home.context);
    });
    registerFileBrowser(engine);
}
