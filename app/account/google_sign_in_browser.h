#pragma once

#include "app/account/sign_in_page_texts.h"
#include "platform/identity/identity_user.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

class IdentityClient;

// What the browser sign-in needs: the OAuth desktop client, Google's
// endpoints, how long to wait for the browser between requests, and how the
// application window is brought back to the front.
struct GoogleBrowserSignInOptions
{
    QString clientId;
    QString clientSecret;
    QString authorizationUrl;
    QString tokenUrl;
    std::chrono::milliseconds idleLimit{180000};
    std::chrono::milliseconds tokenRequestLimit{20000};
    std::function<void()> bringWindowToFront;

    // Client and endpoints from the configuration; the window is brought to
    // the front through the host (bringWindowToFront).
    static GoogleBrowserSignInOptions fromConfig();
};

// Raises the application's top-level window and gives it the focus.
void raiseApplicationWindow();

// The authorisation address for one attempt, parameters in the order Google
// documents (form-style encoding: a blank is "+").
QUrl googleAuthorizationUrl(const QString &base, const QString &clientId, const QString &redirectUri,
                            const QString &challenge, const QString &state);

// Signs in with Google in the system browser: authorisation code with PKCE
// (S256) handed back to a one-shot server on 127.0.0.1, exchanged at the
// token endpoint, then given to the identity service as a Google
// credential. Fails with IdentityError "web-context-canceled" (browser not
// opened), "canceled" (no answer or no code), "invalid-credential" (token
// endpoint refused) or the identity service's own code; other failures
// (network, server socket) are std::runtime_error.
QCoro::Task<IdentityUser> signInWithGoogleBrowser(IdentityClient &identity, SignInPageTexts texts,
                                                  GoogleBrowserSignInOptions options);
