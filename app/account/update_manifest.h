#pragma once

#include "app/account/update_entry.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The update manifest "latest.json": program key -> newest release.
// Keys read: "parent-windows" (this program), "child-windows", "child-lite",
// "child-android".
using UpdateManifest = QHash<QString, UpdateEntry>;

// One JSON object (a leading byte-order mark allowed) whose members are
// entries; members that give no entry are skipped. Empty on any error.
UpdateManifest parseUpdateManifest(const QString &text, const QStringList &allowedHosts);
