#include "app/app_entry.h"

#include "app/app_media_engine.h"
#include "app/calls/calls_registration.h"

#include "app/account/app_lock.h"
#include "app/account/host_window_channel.h"
#include "app/account/product_logo.h"
#include "app/account/sign_in_gate.h"
#include "app/account/signed_in_home.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/devices/update_controller_manifest.h"
#include "app/home/screenshots_tab_page.h"
#include "app/rules/rule_screens.h"
#include "app/rules/rule_editors.h"
#include "app/home/family_home_entries.h"
#include "app/app_media_engine.h"
#include "app/kit/app_theme.h"
#include "app/kit/first_frame_probe.h"
#include "app/live/live_destinations.h"
#include "app/kit/root_application.h"
#include "app/kit/screen.h"
#include "app/kit/start_application.h"
#include "app/reports/ios_usage_card.h"
#include "app/reports/location_screen.h"
#include "app/reports/screenshot_settings_screen.h"
#include "engine/method_channel.h"
#include "engine/view/application_context.h"

#include <QApplication>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// What the sign-in gate shows while it restores the sign-in: the logo. It
// stands in for the gate until the first frame is on screen.
class StartingScreen : public Screen
{
public:
    StartingScreen() { setObjectName(QStringLiteral("startingScreen")); }

protected:
    void setupContent() override
    {
        auto *layout = new QVBoxLayout(body());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(createLoadingPage(body()));
    }
};

// The host's system channel, alive as long as the root: a change of the
// system's fonts loads the app's fonts again.
class SystemChannel : public QObject
{
public:
    SystemChannel(RootApplication *root, BinaryMessenger &messenger)
        : QObject(root), m_channel(QStringLiteral("tlm/system"), messenger)
    {
        m_channel.setMethodCallHandler([root](const MethodCall &call, MethodReply reply) {
            if (call.method != QLatin1String("fontsChange")) {
                reply.notImplemented();
                return;
            }
            root->reloadFonts();
            reply.success();
        });
    }

private:
    MethodChannel m_channel;
};

} // namespace

void startApplication(ApplicationContext *context)
{
    installSignedInHome();
    registerDeviceDashboard(&confirmWithAppLock, [] { return &appChildAppManifest(); });
    registerDeviceMenu(&confirmWithAppLock);
    registerRuleScreens();
    registerRuleEditors();
    registerIosUsageCard();
    registerLocationScreen();
    registerScreenshotsTab();
    registerScreenshotScreens();
    registerFamilyHomeEntries(&confirmWithAppLock);
    registerCalls(&appMediaEngine, &context->messenger());
    setHostWindowMessenger(&context->messenger());
    registerLiveSessions(&appMediaEngine);
    // The first frame needs only the logo. The bundled fonts, the gate's
    // restoring of the sign-in (the keyring client and its Secret Service
    // stack) and the app lock with the update check's TLS set-up come once
    // it is on screen.
    deferAppFonts();
    RootApplication *root = startShell([] { return new StartingScreen; });
    afterFirstFrame(root, [root] {
        // The program's icon (from its resources) needs the SVG icon
        // engine, a plug-in: loaded once the first frame is on screen.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/tlm_parent.svg")));
        loadDeferredAppFonts();
        installAppLock();
        replaceFirstScreen(root, createSignInGate());
    });
    if (context->arguments().contains(QLatin1String(FirstFrameProbe::kArgument)))
        new FirstFrameProbe(root);
    new SystemChannel(root, context->messenger());
    context->setRootWidget(root);
}
