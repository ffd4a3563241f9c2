/*
 * Turns identity error codes into lines from the current catalogue, read at each call. Codes are
 * compared exactly, and one that matches no case is handed as it is to the catalogue's general
 * failure text.
 */
#include "app/account/sign_in_error_text.h"

#include "app/l10n/current_catalogue.h"

#include <QStringList>

QString emailSignInErrorText(const QString &code, bool signUp)
{
    const S &s = currentCatalogue();
    static const QStringList wrongCredentials{QStringLiteral("invalid-credential"), QStringLiteral("wrong-password"),
                                              QStringLiteral("user-not-found"),
                                              QStringLiteral("invalid-login-credentials")};
    if (wrongCredentials.contains(code))
        return s.signInWrongCredentials();
    // On sign-in these two vague codes count as wrong credentials. On sign-up they fall through,
    // so "internal-error" ends as signInFailedWithReason("internal-error").
    if (!signUp && (code == QLatin1String("unknown-error") || code == QLatin1String("internal-error")))
        return s.signInWrongCredentials();
    if (code == QLatin1String("email-already-in-use"))
        return s.accountEmailAlreadyRegistered();
    if (code == QLatin1String("weak-password"))
        return s.signUpPasswordTooShort();
    if (code == QLatin1String("invalid-email"))
        return s.signInInvalidEmail();
    return s.signInFailedWithReason(code);
}

std::optional<QString> providerSignInErrorText(const QString &code)
{
    static const QStringList cancelled{QStringLiteral("canceled"), QStringLiteral("web-context-canceled"),
                                       QStringLiteral("popup-closed-by-user"),
                                       QStringLiteral("cancelled-popup-request")};
    // With none returned, SignInScreen::signInWithGoogle passes an empty error to setBusy, and the
    // form comes back without an error line.
    if (cancelled.contains(code))
        return std::nullopt;
    const S &s = currentCatalogue();
    if (code == QLatin1String("account-exists-with-different-credential"))
        return s.signInOtherMethodRegistered();
    if (code == QLatin1String("network-request-failed"))
        return s.commonNoInternetTryLater();
    return s.signInFailedWithReason(code);
}

QString providerSignInFailedText()
{
    return currentCatalogue().signInFailedTryLater();
}
