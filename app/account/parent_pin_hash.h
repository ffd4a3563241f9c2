#pragma once

#include <QString>

// The parent PIN is never stored, only SHA-256 over "tlm-pin:" + salt + ":"
// + PIN (UTF-8), as 64 lower-case hexadecimal digits. The same hash travels
// to the service so every installation of the account checks the same PIN.
QString hashParentPin(const QString &salt, const QString &pin);

// 4 to 6 decimal digits and nothing else.
bool isValidPinFormat(const QString &pin);

// 16 bytes from the system's secure random source as base64url with "="
// padding (24 characters).
QString newPinSalt();
