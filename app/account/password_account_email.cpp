#include "app/account/password_account_email.h"

std::optional<QString> passwordAccountEmail(const std::function<std::optional<IdentityUser>()> &currentUser)
{
    try {
        const std::optional<IdentityUser> user = currentUser ? currentUser() : std::nullopt;
        if (user && !user->email.isEmpty() && user->providerIds.contains(QLatin1String("password")))
            return user->email;
    } catch (...) {
        // The page still opens, without the password reset.
    }
    return std::nullopt;
}
