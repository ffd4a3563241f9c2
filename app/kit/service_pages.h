#pragma once

#include <QString>
#include <QUrl>

// The family service's web pages ("about", "privacy", "terms") and the
// running program's version label.

// Base + "/" + path, with "lang" = "vi" in Vietnamese and "en" otherwise.
QUrl servicePageUrl(const QString &path);
QUrl servicePageUrl(const QString &path, const QString &languageCode);

// Opens the page in the external browser; whether the browser took it.
bool openServicePage(const QString &path);

// "1.4.2 (57)"; the version alone when the build number is empty, "0" or
// the version itself; empty without a version.
QString appVersionLabel(const QString &version, const QString &buildNumber);
// The running program's label (its version; no separate build number).
QString runningAppVersionLabel();
