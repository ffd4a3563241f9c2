#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace tlmtest {

// The folder screenshots go to: TLM_SCREENSHOT_DIR when set (to look at
// them), else a folder under the temporary one, so the cases that take
// them run everywhere.
inline QString screenshotFolder()
{
    const QString asked = qEnvironmentVariable("TLM_SCREENSHOT_DIR");
    return asked.isEmpty() ? QDir::temp().filePath(QStringLiteral("tlm-test-screenshots")) : asked;
}

// Whether a picture shows anything: more than one colour.
inline bool showsSomething(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                return true;
        }
    }
    return false;
}

// Saves the widget as the parent sees it now as <folder>/<name>.png; false
// when it could not be saved or shows nothing (one colour).
inline bool saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = screenshotFolder();
    QDir().mkpath(dir);
    const QImage picture = widget->grab().toImage();
    return showsSomething(picture) && picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace tlmtest
