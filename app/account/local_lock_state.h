#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// The lock settings, PIN record and failure count of the signed-in account.
struct LocalLockState {
    QString accountId;
    std::optional<QString> pinHash;   // 64 lower-case hex digits
    std::optional<QString> pinSalt;   // base64url of 16 bytes, 24 characters
    std::optional<QDateTime> pinAt;   // when this PIN was set
    bool useBio = false;
    bool confirmSensitive = true;
    bool lockEnabled = true;
    bool lockOnLeave = true;
    std::chrono::seconds idleTime{300}; // 0: no idle lock
    int pinFails = 0;
    std::optional<QDateTime> pinLockedUntil;
    bool loaded = false;

    bool hasPin() const { return pinHash.has_value(); }
    // A PIN is stored and the lock is enabled.
    bool isLockActive() const { return hasPin() && lockEnabled; }

    bool operator==(const LocalLockState &) const = default;
};
