#include "app/account/signed_in_home.h"

#include "app/account/account_deletion_screen.h"
#include "app/account/default_identity_client.h"
#include "app/account/signed_in_frame.h"
#include "app/service/app_state_store.h"
#include "app/service/detached_task.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/navigation_kit.h"
#include "platform/identity/identity_client.h"

void installSignedInHome()
{
    SignedInFrame::setContentBuilder([](AppStateStore &store, std::function<void()>, QWidget *parent) -> QWidget * {
        return new HomeScreen(store, parent);
    });
    setHomeDestination(QStringLiteral("logout"), [](const HomeContext &) {
        startDetached(defaultIdentityClient().signOut());
    });
    setHomeDestination(QStringLiteral("deleteAccount"), [](const HomeContext &home) {
        openAdaptiveScreen(new AccountDeletionScreen(home.store.client, home.store.role == MemberRole::owner),
                           home.context);
    });
}
