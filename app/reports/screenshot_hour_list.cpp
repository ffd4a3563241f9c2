#include "app/reports/screenshot_hour_list.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace shotGrid {

int columns(int listWidth)
{
    const int w = listWidth - 2 * kMargin;
    return std::max(1, int(std::ceil(double(w) / kTileStep)));
}

namespace {
double tileWidth(int listWidth)
{
    const int cols = columns(listWidth);
    return (double(listWidth - 2 * kMargin) - (cols - 1) * kSpacing) / cols;
}
} // namespace

double gridHeight(int listWidth, int count)
{
    if (listWidth - 2 * kMargin <= 0)
        return 0;
    const int cols = columns(listWidth);
    const int rows = (count + cols - 1) / cols;
    const double tileHeight = tileWidth(listWidth) * 11 / 16;
    return rows * tileHeight + (rows - 1) * kSpacing + 2 * kMargin;
}

double sectionOffset(int listWidth, const QList<ShotHourGroup> &groups, int k)
{
    double sum = 0;
    for (int i = 0; i < k && i < groups.size(); ++i)
        sum += gridHeight(listWidth, groups.at(i).count) + kHeaderHeight;
    return sum;
}

int groupAtOffset(int listWidth, const QList<ShotHourGroup> &groups, double offset)
{
    int current = 0;
    double sum = 0;
    for (int i = 0; i < groups.size() && sum <= offset + 1; ++i) {
        current = i;
        sum += gridHeight(listWidth, groups.at(i).count) + kHeaderHeight;
    }
    return current;
}

} // namespace shotGrid

// The scrolled content: headers and tiles painted for the visible part
// only, so a day of many screenshots costs what the view shows.
class ShotGridCanvas : public QWidget {
public:
    explicit ShotGridCanvas(ScreenshotHourList *list) : QWidget(list), m_list(list)
    {
        setObjectName(QStringLiteral("shotList.canvas"));
        setMouseTracking(false);
    }

    int contentHeight(int width) const
    {
        return int(std::ceil(shotGrid::sectionOffset(width, m_list->m_hours.groups, int(m_list->m_hours.groups.size()))));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const AppTheme &theme = currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect visible = event->rect();
        const auto &groups = m_list->m_hours.groups;
        for (int k = 0; k < groups.size(); ++k) {
            const double top = shotGrid::sectionOffset(width(), groups, k);
            const double bottom = top + shotGrid::kHeaderHeight + shotGrid::gridHeight(width(), groups.at(k).count);
            if (bottom < visible.top() || top > visible.bottom())
                continue;
            for (int i = groups.at(k).start; i < groups.at(k).start + groups.at(k).count; ++i) {
                const QRectF tile = m_list->tileRect(i);
                if (tile.intersects(visible))
                    paintTile(p, i, tile, theme);
            }
        }
        // The pinned header of the section at the top, pushed away by the next one.
        const int viewTop = m_list->m_scroll->verticalScrollBar()->value();
        for (int k = 0; k < groups.size(); ++k) {
            const double top = shotGrid::sectionOffset(width(), groups, k);
            const double next = shotGrid::sectionOffset(width(), groups, k + 1);
            double y = top;
            if (top <= viewTop && next > viewTop)
                y = std::min<double>(viewTop, next - shotGrid::kHeaderHeight);
            paintHeader(p, groups.at(k), QRectF(0, y, width(), shotGrid::kHeaderHeight), theme);
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        for (int i = 0; i < m_list->m_hours.shots.size(); ++i) {
            if (m_list->tileRect(i).contains(event->position())) {
                m_list->m_open(m_list->m_hours.shots, i);
                return;
            }
        }
    }

private:
    void paintTile(QPainter &p, int index, const QRectF &tile, const AppTheme &theme)
    {
        const qint64 id = m_list->m_hours.shots.at(index).id;
        const double captionHeight = 18;
        const QRectF imageRect(tile.left(), tile.top(), tile.width(), tile.height() - captionHeight);
        const QImage image = m_list->m_thumbs.value(id);
        if (!image.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(imageRect, 10, 10);
            p.save();
            p.setClipPath(clip);
            // Cover the tile, the excess cropped.
            const QSizeF scaled = QSizeF(image.size()).scaled(imageRect.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(imageRect.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), image);
            p.restore();
        }
        p.setFont(theme.small);
        p.setPen(theme.mutedText);
        const QRectF captionRect(tile.left(), imageRect.bottom(), tile.width(), captionHeight);
        p.drawText(captionRect, Qt::AlignCenter,
                   p.fontMetrics().elidedText(m_list->caption(index), Qt::ElideRight, int(tile.width())));
    }

    void paintHeader(QPainter &p, const ShotHourGroup &group, const QRectF &rect, const AppTheme &theme)
    {
        p.fillRect(rect, theme.background);
        p.fillRect(QRectF(rect.left(), rect.bottom() - 2, rect.width(), 2), theme.accent);
        p.setFont(appFont(TextStyle::stepTitle, theme.body));
        p.setPen(theme.accent);
        const QString hour = QStringLiteral("%1").arg(group.hour, 2, 10, QLatin1Char('0'));
        p.drawText(rect.adjusted(12, 0, -12, -2), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("▣  ") + hour + QStringLiteral(":00 – ") + hour + QStringLiteral(":59"));
        p.setFont(theme.small);
        p.setPen(theme.mutedText);
        p.drawText(rect.adjusted(12, 0, -12, -2), Qt::AlignVCenter | Qt::AlignRight,
                   currentCatalogue().screenshotsShotCount(group.count));
    }

    ScreenshotHourList *m_list;
};

ScreenshotHourList::ScreenshotHourList(const QList<ScreenshotEntry> &oldestFirst, int intervalSec,
                                       ThumbnailRequest thumbnail, std::function<void(QList<ScreenshotEntry>, int)> open,
                                       QWidget *parent)
    : QWidget(parent), m_hours(groupShotsByHour(oldestFirst)), m_interval(intervalSec), m_thumbnail(std::move(thumbnail)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("shotList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_hours.groups.size() >= 2) {
        m_chipScroll = new QScrollArea(this);
        m_chipScroll->setObjectName(QStringLiteral("shotList.chips"));
        m_chipScroll->setFrameShape(QFrame::NoFrame);
        m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_chipScroll->setWidgetResizable(true);
        auto *row = new QWidget(m_chipScroll);
        auto *chips = new QHBoxLayout(row);
        chips->setContentsMargins(12, 6, 12, 6);
        for (int k = 0; k < m_hours.groups.size(); ++k) {
            const QString hour = QStringLiteral("%1").arg(m_hours.groups.at(k).hour, 2, 10, QLatin1Char('0'));
            auto *chip = new QPushButton(textTables::screenshots().text(QStringLiteral("hourChip"), {{"h", hour}}), row);
            chip->setObjectName(QStringLiteral("shotList.chip.") + hour);
            chip->setCheckable(true);
            chip->setChecked(k == 0);
            setStyleRole(chip, QStringLiteral("chip"));
            connect(chip, &QPushButton::clicked, this, [this, k] { jumpToHourGroup(k); });
            chips->addWidget(chip);
            m_chips.append(chip);
        }
        chips->addStretch(1);
        m_chipScroll->setWidget(row);
        m_chipScroll->setFixedHeight(row->sizeHint().height() + 4);
        column->addWidget(m_chipScroll);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("shotList.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_canvas = new ShotGridCanvas(this);
    m_scroll->setWidget(m_canvas);
    column->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        syncHourStripToScroll();
        requestVisible();
        m_canvas->update();
    });
    m_scroll->viewport()->installEventFilter(this);
}

QString ScreenshotHourList::caption(int index) const
{
    QString text = formatClockTime(m_hours.shots.at(index).takenAt);
    const int gap = shotGapMinutes(m_hours.shots, index, m_interval);
    if (gap > 0)
        text += QStringLiteral("  ") + currentCatalogue().screenshotsGapMinutes(gap);
    return text;
}

QRectF ScreenshotHourList::tileRect(int index) const
{
    const int width = m_canvas->width();
    int k = 0;
    while (k + 1 < m_hours.groups.size() && m_hours.groups.at(k + 1).start <= index)
        ++k;
    const int cols = shotGrid::columns(width);
    const double tileW = (double(width - 2 * shotGrid::kMargin) - (cols - 1) * shotGrid::kSpacing) / cols;
    const double tileH = tileW * 11 / 16;
    const int local = index - m_hours.groups.at(k).start;
    const double top = shotGrid::sectionOffset(width, m_hours.groups, k) + shotGrid::kHeaderHeight + shotGrid::kMargin;
    return QRectF(shotGrid::kMargin + (local % cols) * (tileW + shotGrid::kSpacing),
                  top + (local / cols) * (tileH + shotGrid::kSpacing), tileW, tileH);
}

void ScreenshotHourList::jumpToHourGroup(int k)
{
    if (k < 0 || k >= m_hours.groups.size())
        return;
    selectGroup(k);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int target = std::min(int(shotGrid::sectionOffset(m_canvas->width(), m_hours.groups, k)), bar->maximum());
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(350);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScreenshotHourList::selectGroup(int k)
{
    m_selected = k;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == k);
    if (m_chipScroll && k < m_chips.size())
        m_chipScroll->ensureWidgetVisible(m_chips.at(k), m_chipScroll->width() / 2, 0);
}

void ScreenshotHourList::syncHourStripToScroll()
{
    const int current = shotGrid::groupAtOffset(m_canvas->width(), m_hours.groups, m_scroll->verticalScrollBar()->value());
    if (current != m_selected)
        selectGroup(current);
}

void ScreenshotHourList::requestVisible()
{
    if (!m_thumbnail || m_canvas->width() <= 2 * shotGrid::kMargin)
        return;
    const int top = m_scroll->verticalScrollBar()->value();
    // The view and half a view beyond it each way.
    const int extra = m_scroll->viewport()->height() / 2;
    const QRectF near(0, top - extra, m_canvas->width(), m_scroll->viewport()->height() + 2 * extra);
    QPointer<ScreenshotHourList> self(this);
    for (int i = 0; i < m_hours.shots.size(); ++i) {
        const qint64 id = m_hours.shots.at(i).id;
        if (m_requested.contains(id) || !tileRect(i).intersects(near))
            continue;
        m_requested.insert(id);
        m_thumbnail(id, [self, id](QImage image) {
            if (!self)
                return;
            if (image.isNull())
                self->m_failed.insert(id);
            else
                self->m_thumbs.insert(id, std::move(image));
            self->m_canvas->update();
        });
    }
}

bool ScreenshotHourList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const int width = m_scroll->viewport()->width();
        m_canvas->resize(width, std::max(m_canvas->contentHeight(width), 1));
        requestVisible();
    }
    return QWidget::eventFilter(watched, event);
}
