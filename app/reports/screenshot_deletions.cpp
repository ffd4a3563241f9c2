#include "app/reports/screenshot_deletions.h"

#include "app/service/signed_in_session.h"

ScreenshotDeletions &screenshotDeletionsOf(SignedInSession &session)
{
    const QString name = QStringLiteral("screenshotDeletions");
    auto *deletions = session.controller<ScreenshotDeletions>(name);
    if (!deletions) {
        deletions = new ScreenshotDeletions;
        deletions->setObjectName(name);
        session.adoptController(deletions);
    }
    return *deletions;
}
