#include "app/account/sign_in_gate.h"

#include "app/account/default_identity_client.h"
#include "app/account/email_verification_gate.h"
#include "app/account/product_logo.h"
#include "app/account/sign_in_screen.h"
#include "app/account/signed_in_frame.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/detached_task.h"
#include "app/kit/navigator.h"
#include "app/kit/snack_bar.h"
#include "platform/identity/identity_client.h"

#include <QVBoxLayout>

namespace {
constexpr int kSessionOnlyNoticeMs = 8000;
}

SignInGate::SignInGate(IdentityClient &identity, QWidget *parent)
    : Screen(parent)
    , m_identity(identity)
{
    setObjectName(QStringLiteral("signInGate"));
    // Its page re-texts itself; moving the signed-in app into a new body on
    // every language change would polish all of it again.
    setKeepsContentOnLanguageChange(true);
    connect(&identity, &IdentityClient::signedInUserChanged, this, &SignInGate::follow);
    connect(&identity, &IdentityClient::credentialStoreUnavailable, this, [this] {
        showSnackBar(this, currentCatalogue().signInSessionOnly(), kSessionOnlyNoticeMs);
    });
    if (identity.phase() == IdentityClient::Phase::loading) {
        showPage(createLoadingPage());
        m_shownUser.reset();
        startDetached(identity.restoreSignIn());
    } else {
        follow(identity.currentUser());
    }
}

void SignInGate::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_page) {
        m_page->setParent(body());
        layout->addWidget(m_page);
    }
}

void SignInGate::follow(const std::optional<IdentityUser> &user)
{
    if (!user) {
        if (!qobject_cast<SignInScreen *>(m_page.data()) || m_shownUser)
            showPage(new SignInScreen);
        m_shownUser.reset();
        return;
    }
    if (m_shownUser == user->uid)
        return; // the same user: keep the gate and the frame
    IdentityClient *identity = &m_identity;
    const QString uid = user->uid;
    showPage(new EmailVerificationGate(*user, [identity, uid](QWidget *parent) -> QWidget * {
             return new SignedInFrame(uid, *identity, parent);
         }));
    m_shownUser = uid;
}

void SignInGate::showPage(QWidget *page)
{
    QWidget *previous = m_page;
    // What the old page opened over the gate (dialogs, sheets, rings, calls
    // of a signed-in user) goes with it, before the page it refers to.
    if (previous && previous != page)
        if (Navigator *navigator = Navigator::of(this))
            if (QWidget *own = navigator->layerOf(this))
                navigator->closeAbove(own);
    m_page = page;
    rebuild();
    // Later: the change may come from inside a handler of the old page.
    if (previous && previous != page) {
        previous->hide();
        previous->setParent(nullptr);
        previous->deleteLater();
    }
}

Screen *createSignInGate()
{
    return new SignInGate(defaultIdentityClient());
}
