#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

// With TLM_BENCH_SHOTS naming a folder, a benchmark saves what it paints at
// its heavy input there as PNG files, so that a change to how a screen is
// built can be checked to show the same pixels.
namespace benchsupport {

inline QString shotsDir()
{
    return qEnvironmentVariable("TLM_BENCH_SHOTS");
}

inline void saveShot(QWidget *widget, const QString &name)
{
    const QString dir = shotsDir();
    if (dir.isEmpty() || !widget)
        return;
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace benchsupport
