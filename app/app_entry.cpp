#include "app/app_entry.h"

#include "app/account/app_lock.h"
#include "app/account/sign_in_gate.h"
#include "app/account/signed_in_home.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/kit/first_frame_probe.h"
#include "app/kit/root_application.h"
#include "app/kit/start_application.h"
#include "engine/view/application_context.h"

void startApplication(ApplicationContext *context)
{
    installSignedInHome();
    installAppLock();
    registerDeviceDashboard(&confirmWithAppLock);
    registerDeviceMenu(&confirmWithAppLock);
    RootApplication *root = startShell(createSignInGate);
    if (context->arguments().contains(QLatin1String(FirstFrameProbe::kArgument)))
        new FirstFrameProbe(root);
    context->setRootWidget(root);
}
