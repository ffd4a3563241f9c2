#pragma once

#include <QString>

// Random texts and the code challenge of the OAuth authorisation-code flow
// with proof key (method S256).

// n bytes from the system's cryptographically secure source, base64url
// without padding.
QString randomUrlSafeToken(int byteCount);

// base64url of SHA-256 over the verifier's ASCII bytes, without padding.
QString codeChallengeS256(const QString &verifier);
