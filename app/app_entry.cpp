#include "app/app_entry.h"

#include "app/shell/root_application.h"
#include "app/shell/start_application.h"
#include "engine/view/application_context.h"

void startApplication(ApplicationContext *context)
{
    context->setRootWidget(startShell());
}
