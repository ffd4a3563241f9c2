#include "app/live/live_destinations.h"

#include "app/home/home_destinations.h"
#include "app/kit/navigation_kit.h"
#include "app/live/remote_control_screen.h"
#include "app/live/session_history_screen.h"
#include "app/service/child_device.h"

void registerLiveSessions(std::function<webrtc::MediaEngine &()> engine)
{
    setHomeDestination(QStringLiteral("remoteView"), [engine](const HomeContext &home) {
        if (!home.device)
            return;
        auto *screen = new RemoteControlScreen(home.session, engine(), *home.device);
        screen->setPresentation(Screen::Presentation::page);
        openAdaptiveScreen(screen, home.context);
    });
    setHomeDestination(QStringLiteral("rcHistory"), [](const HomeContext &home) {
        if (home.device)
            openAdaptiveScreen(new SessionHistoryScreen(home.session, *home.device), home.context);
    });
}
