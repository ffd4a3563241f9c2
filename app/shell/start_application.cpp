#include "app/shell/start_application.h"

#include "app/shell/language_choice.h"
#include "app/shell/open_source_notices.h"
#include "app/shell/root_application.h"

RootApplication *startShell(std::function<Screen *()> firstScreen)
{
    static bool noticesRegistered = false;
    if (!noticesRegistered) {
        noticesRegistered = true;
        registerLicense(registerOwnNotices);
    }
    restoreSavedLanguage();
    return new RootApplication(std::move(firstScreen));
}
