/*
 * Computes the size hints of plain-text labels the way QLabel does, but remembers the results.
 * Every size question first calls follow(), which compares the label's present properties with the
 * last seen ones and drops stale answers. Fresh answers come from sizeForWidth(), whose text
 * measurements go through a cache shared by all labels. Labels with rich text, selectable text, a
 * buddy or no text are left to QLabel.
 */
#include "app/kit/text_label.h"

#include <QCache>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace {

// One measurement of QFontMetrics::boundingRect(0, 0, width, 2000, flags, text).
struct Measure {
    QFont font;
    int flags = 0;
    int width = 0;
    QString text;
    bool operator==(const Measure &) const = default;
};

size_t qHash(const Measure &m, size_t seed = 0)
{
    return qHashMulti(seed, m.font, m.flags, m.width, m.text);
}

// The texts measured lately (UI thread only); a page of a few hundred
// labels asks for a few hundred measurements.
QRect measuredBounds(const QFont &font, int flags, int width, const QString &text)
{
    // Each entry has the default cost of 1, so up to 2048 measurements stay. The cache owns the
    // rectangles and may delete them on a later insert, so callers get a copy.
    static QCache<Measure, QRect> known(2048);
    Measure key{font, flags, width, text};
    if (const QRect *bounds = known.object(key))
        return *bounds;
    const QRect bounds = QFontMetrics(font).boundingRect(0, 0, width, 2000, flags, text);
    known.insert(std::move(key), new QRect(bounds));
    return bounds;
}

} // namespace

TextLabel::TextLabel(QWidget *parent) : QLabel(parent)
{
}

TextLabel::TextLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

// Gathers what the size depends on; a property that affects it but is absent here would leave old
// sizes in use after a change.
TextLabel::Shape TextLabel::shape() const
{
    return Shape{text(), font(), contentsMargins(), margin(), indent(), frameWidth(), alignment(), wordWrap(),
                 measuresItself(), textFormat(), minimumSize(), maximumWidth()};
}

bool TextLabel::measuresItself() const
{
    // An empty label may hold a picture; QLabel also measures an empty text.
    if (text().isEmpty() || buddy())
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard))
        return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

void TextLabel::follow() const
{
    // Comparing on demand means that no setter or change event has to clear the remembered sizes.
    Shape now = shape();
    if (now == m_shape)
        return;
    m_shape = std::move(now);
    m_hints = false;
    m_heights.fill(QPoint());
}

void TextLabel::computeHints() const
{
    if (m_hints)
        return;
    // As QLabel: its preferred size; the height of one line and the width
    // of its longest word, no taller than the preferred size.
    m_size = sizeForWidth(-1);
    m_minimum = QSize(sizeForWidth(0).width(), std::min(sizeForWidth(QWIDGETSIZE_MAX).height(), m_size.height()));
    m_hints = true;
}

QSize TextLabel::sizeForWidth(int width) const
{
    // A minimum width of 100 turns the "no width" value -1 into 100, which also skips the search
    // for a pleasing width below.
    if (minimumWidth() > 0)
        width = std::max(width, minimumWidth());
    const QMargins margins = contentsMargins();
    const QSize contentsMargin(margins.left() + margins.right(), margins.top() + margins.bottom());
    int hextra = 2 * margin();
    int vextra = hextra;
    const QFont shown = font();
    const QFontMetrics fm(shown);
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int wrap = wordWrap() ? int(Qt::TextWordWrap) : 0;
    const int align = int(QStyle::visualAlignment(direction, alignment())) | wrap | Qt::TextExpandTabs;
    int m = indent();
    // A negative indent means automatic: a framed label gets the width of an "x" less twice the
    // margin, an unframed one gets none.
    if (m < 0 && frameWidth())
        m = fm.horizontalAdvance(u'x') - margin() * 2;
    if (m > 0) {
        if ((align & Qt::AlignLeft) || (align & Qt::AlignRight))
            hextra += m;
        if ((align & Qt::AlignTop) || (align & Qt::AlignBottom))
            vextra += m;
    }
    // Centring is left out: only the size matters.
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const bool tryWidth = width < 0 && wrap;
    if (tryWidth)
        width = std::min(fm.averageCharWidth() * 80, maximumWidth());
    else if (width < 0)
        width = 2000;
    width -= hextra + contentsMargin.width();
    QRect bounds = measuredBounds(shown, flags, width, text());
    if (tryWidth && bounds.height() < 4 * fm.lineSpacing() && bounds.width() > width / 2)
        bounds = measuredBounds(shown, flags, width / 2, text());
    if (tryWidth && bounds.height() < 2 * fm.lineSpacing() && bounds.width() > width / 4)
        bounds = measuredBounds(shown, flags, width / 4, text());
    const QSize contentsSize(bounds.width() + hextra, bounds.height() + vextra);
    return (contentsSize + contentsMargin).expandedTo(minimumSize());
}

bool TextLabel::ownHints() const
{
    if (!measuresItself())
        return false;
    // Polishing may change the font through a style sheet, so it comes before the properties are
    // compared.
    ensurePolished();
    follow();
    computeHints();
    return true;
}

QSize TextLabel::sizeHint() const
{
    return ownHints() ? m_size : QLabel::sizeHint();
}

QSize TextLabel::minimumSizeHint() const
{
    return ownHints() ? m_minimum : QLabel::minimumSizeHint();
}

int TextLabel::heightForWidth(int width) const
{
    if (text().isEmpty() || (!measuresItself() && (!wordWrap() || width <= 0)))
        return QLabel::heightForWidth(width);
    follow();
    for (const QPoint &known : m_heights) {
        // Widths are stored plus one, so a width of 0 is kept as 1 and differs from an empty slot,
        // whose x is 0.
        if (known.x() == width + 1)
            return known.y();
    }
    // Wrapped labels that QLabel measures have their heights remembered here too.
    const int height = m_shape.own ? sizeForWidth(width).height() : QLabel::heightForWidth(width);
    // The slots are filled in turn, so a new width replaces the oldest one.
    m_heights[m_nextSlot] = QPoint(width + 1, height);
    m_nextSlot = (m_nextSlot + 1) % kWidths;
    return height;
}
