#pragma once

#include <QUrl>

#include <functional>

// Opens an address in the system browser; whether the browser took it.
// QDesktopServices::openUrl unless replaced (tests put a fake browser here).
using BrowserOpener = std::function<bool(const QUrl &)>;

bool openInSystemBrowser(const QUrl &url);
// Replaces the opener; an empty one restores QDesktopServices.
void setBrowserOpener(BrowserOpener opener);
