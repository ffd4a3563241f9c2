#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "app/l10n/parent_windows_client_kind.h"

#include <optional>

// Version texts of this application and of the child programs.

// Trimmed, cut at the first blank, "+" or "-", then ^\d+(\.\d+)*$ split at
// the dots; anything else gives an empty list.
QList<qint64> versionParts(const QString &version);

// At least one part greater than 0.
bool isValidVersion(const QString &version);

// Negative, zero or positive as a is older than, equal to or newer than b;
// missing parts count as 0. A text without parts is older than one with
// parts that are all 0.
int compareVersions(const QString &a, const QString &b);

// The release of this application's channel that is newer than the running
// version, or none. Entry is the update manifest's release entry: any type
// with a `version` text.
template<typename Entry>
std::optional<Entry> availableAppUpdate(const QString &runningVersion, const QHash<QString, Entry> &releases)
{
    const QString key = parentWindowsClientKind();
    if (key.isEmpty())
        return std::nullopt;
    const auto it = releases.constFind(key);
    if (it == releases.cend())
        return std::nullopt;
    if (isValidVersion(runningVersion) && compareVersions(it->version, runningVersion) > 0)
        return *it;
    return std::nullopt;
}
