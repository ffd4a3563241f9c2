#include "app/kit/start_application.h"

#include "app/kit/language_choice.h"
#include "app/kit/open_source_notices.h"
#include "app/kit/root_application.h"
#include "app/kit/settings_notice.h"

RootApplication *startShell(std::function<Screen *()> firstScreen)
{
    static bool noticesRegistered = false;
    if (!noticesRegistered) {
        noticesRegistered = true;
        registerLicense(registerOwnNotices);
    }
    restoreSavedLanguage();
    auto *root = new RootApplication(std::move(firstScreen));
    tellOnceIfSettingsCannotBeSaved(root);
    return root;
}
