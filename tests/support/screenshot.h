#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace tlmtest {

// The folder screenshots go to (TLM_SCREENSHOT_DIR), empty when none are
// asked for.
inline QString screenshotFolder() { return qEnvironmentVariable("TLM_SCREENSHOT_DIR"); }

// With TLM_SCREENSHOT_DIR set, saves the widget as the parent sees it now as
// <folder>/<name>.png; whether that worked (true when none is asked for).
inline bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = screenshotFolder();
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    return widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace tlmtest
