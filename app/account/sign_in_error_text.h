#pragma once

#include <QString>

#include <optional>

// The sign-in screen's error line for an identity error code.

// E-mail sign-in (signUp: creating an account). Never none.
QString emailSignInErrorText(const QString &code, bool signUp);

// Provider (Google) sign-in: none for a cancelled sign-in, which is silent.
std::optional<QString> providerSignInErrorText(const QString &code);
// A provider sign-in failure that is not an identity error.
QString providerSignInFailedText();
