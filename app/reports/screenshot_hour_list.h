#pragma once

#include "app/service/screenshot_entry.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;
class QScrollArea;
class ShotGridCanvas;

// Heights of the hour list, from the list width and the group counts alone.
namespace shotGrid {
inline constexpr int kHeaderHeight = 44;
inline constexpr int kMargin = 12;
inline constexpr int kSpacing = 8;
inline constexpr int kTileStep = 228; // widest tile plus its spacing
int columns(int listWidth);
// The grid of one section (count screenshots); 0 when the width is 24 or less.
double gridHeight(int listWidth, int count);
// The offset of section k: the sections before it with their headers.
double sectionOffset(int listWidth, const QList<ShotHourGroup> &groups, int k);
// The section whose start is not further down than offset + 1.
int groupAtOffset(int listWidth, const QList<ShotHourGroup> &groups, double offset);
} // namespace shotGrid

// Asks for the thumbnail of a screenshot; `done` gets the image, or a null
// image on failure, unless the list went away.
using ThumbnailRequest = std::function<void(qint64 id, std::function<void(QImage)> done)>;

// One day's screenshots by hour: a strip of hour chips (from two hours
// on), then the sections of each hour, each a header pinned while its
// section is in view and a grid of thumbnails built as they come into view.
// Names: "shotList", "shotList.chips", "shotList.chip.<hour>", "shotList.scroll".
class ScreenshotHourList : public QWidget {
    Q_OBJECT
public:
    ScreenshotHourList(const QList<ScreenshotEntry> &oldestFirst, int intervalSec, ThumbnailRequest thumbnail,
                       std::function<void(QList<ScreenshotEntry>, int)> open, QWidget *parent = nullptr);

    const ShotHours &hours() const { return m_hours; }
    int selectedGroup() const { return m_selected; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Scrolls to the section of group k (at most to the largest offset).
    void jumpToHourGroup(int k);
    // Screenshot ids whose thumbnails were asked for.
    const QSet<qint64> &requested() const { return m_requested; }
    // The caption under a tile: the time and the gap note.
    QString caption(int index) const;
    // The tile rectangle of screenshot `index` in the list's content.
    QRectF tileRect(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ShotGridCanvas;
    void syncHourStripToScroll();
    void selectGroup(int k);
    void requestVisible();

    ShotHours m_hours;
    int m_interval;
    ThumbnailRequest m_thumbnail;
    std::function<void(QList<ScreenshotEntry>, int)> m_open;
    int m_selected = 0;
    QScrollArea *m_scroll = nullptr;
    ShotGridCanvas *m_canvas = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QList<QPushButton *> m_chips;
    QHash<qint64, QImage> m_thumbs;
    QSet<qint64> m_requested;
    QSet<qint64> m_failed;
};
