#pragma once

#include <QDateTime>
#include <QString>

#include <set>

// A link code issued for pairing a device during this session.
struct PairingCode {
    std::set<QString> allowed; // device kinds the code may link ("computer", "mobile")
    QString code;
    QDateTime expiresAt; // local time

    bool operator==(const PairingCode &) const = default;
};
