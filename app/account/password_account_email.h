#pragma once

#include "platform/identity/identity_user.h"

#include <QString>

#include <functional>
#include <optional>

// The e-mail of a signed-in account that has a password of its own (the
// "password" sign-in provider), for the security page's password reset.
// None when nobody is signed in, the account has no e-mail or signs in
// with Google only, and on any failure while reading the user.
std::optional<QString> passwordAccountEmail(const std::function<std::optional<IdentityUser>()> &currentUser);
