#include "app/account/browser_opener.h"

#include <QDesktopServices>

namespace {
BrowserOpener &opener()
{
    static BrowserOpener current;
    return current;
}
} // namespace

bool openInSystemBrowser(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setBrowserOpener(BrowserOpener replacement)
{
    opener() = std::move(replacement);
}
