#pragma once

#include "app/service/device_policy.h"

#include <QByteArray>
#include <QString>

// The password the child program asks for before it may be paused, changed
// or removed. Only its salted hash leaves the application.
inline constexpr int kChildPasswordIterations = 60000;
inline constexpr int kChildPasswordMinLength = 6;

// PBKDF2-HMAC-SHA-256, 60000 iterations, 32 bytes.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt);
// A fresh 16-byte salt from the system's secure random source.
PcPassword hashChildDevicePassword(const QString &password);
// The same with a given salt (the fixed salts of the tests).
PcPassword hashChildDevicePasswordWithSalt(const QString &password, const QByteArray &salt);
// True when the password gives the record's hash.
bool childDevicePasswordMatches(const PcPassword &record, const QString &password);
