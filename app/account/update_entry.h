#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

// One program's newest release in the update manifest.
struct UpdateEntry {
    QString version;               // valid by isValidVersion
    QString url;                   // an absolute https address on an allowed host
    std::optional<QString> sha256; // 64 lower-case hex digits

    bool operator==(const UpdateEntry &) const = default;
};

// True for an absolute "https" address whose host is on allowedHosts.
bool isAllowedUpdateUrl(const QString &url, const QStringList &allowedHosts);

// None unless value is an object with a valid "version" text and an allowed
// https "url" text. A "sha256" that is not 64 hex digits is left out (the
// entry stays, but cannot be installed).
std::optional<UpdateEntry> parseUpdateEntry(const QJsonValue &value, const QStringList &allowedHosts);
