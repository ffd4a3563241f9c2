#include "app/app_entry.h"

#include "app/account/sign_in_gate.h"
#include "app/account/signed_in_home.h"
#include "app/shell/first_frame_probe.h"
#include "app/shell/root_application.h"
#include "app/shell/start_application.h"
#include "engine/view/application_context.h"

void startApplication(ApplicationContext *context)
{
    installSignedInHome();
    RootApplication *root = startShell(createSignInGate);
    if (context->arguments().contains(QLatin1String(FirstFrameProbe::kArgument)))
        new FirstFrameProbe(root);
    context->setRootWidget(root);
}
