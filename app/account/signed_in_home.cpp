#include "app/account/signed_in_home.h"

#include "app/account/account_deletion_screen.h"
#include "app/account/default_identity_client.h"
#include "app/account/signed_in_frame.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/navigation_kit.h"
#include "platform/identity/identity_client.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignedInHome, "tlm.account.home")

void installSignedInHome()
{
    SignedInFrame::setContentBuilder([](SignedInSession &session, std::function<void()>, QWidget *parent) -> QWidget * {
        // In the diagnostics log: when a start or a sign-in reached the home.
        qCInfo(lcSignedInHome) << "signed-in home opened";
        return new HomeScreen(session, parent);
    });
    setHomeDestination(QStringLiteral("logout"), [](const HomeContext &) {
        startDetached(defaultIdentityClient().signOut());
    });
    setHomeDestination(QStringLiteral("deleteAccount"), [](const HomeContext &home) {
        openAdaptiveScreen(new AccountDeletionScreen(home.session.api().account, home.session.store().state().role == MemberRole::owner),
                           home.context);
    });
}
