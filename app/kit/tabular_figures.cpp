/*
 * Gives the digits of a text equal widths by adding letter spacing after the narrower ones, and
 * builds a label and a button on that. formats() computes the spacing, Line lays the text out with
 * it, and draw() aligns and paints such a line. Both widgets measure with Line in sizeHint() and
 * paint through draw(), so the room they ask for matches what they draw. Layouts are built anew
 * for each call and nothing is kept between them.
 */
#include "app/kit/tabular_figures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLine>

namespace tabularFigures {

namespace {

// The digit's advance without any letter spacing.
qreal bareAdvance(const QFontMetricsF &metrics, QChar digit)
{
    return metrics.horizontalAdvance(digit);
}

} // namespace

QList<QTextLayout::FormatRange> formats(const QString &text, const QFont &font)
{
    // Digits are measured without spacing or kerning, so the widths compared are the glyphs' own
    // advances.
    QFont bare = font;
    bare.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    bare.setKerning(false);
    const QFontMetricsF metrics(bare);
    // An absolute spacing set on the font is added back to each digit below, because the format's
    // spacing replaces it. A percentage spacing counts as 0 here.
    const qreal ownSpacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    QHash<char16_t, qreal> cellOfZero; // the widest digit of each script, by its zero
    QList<QTextLayout::FormatRange> ranges;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit() || c.isSurrogate())
            continue;
        // Subtracting the digit's value gives the zero of its script: U+0663 has the value 3 and
        // leads to U+0660. The ten digits from there are measured once per call.
        const char16_t zero = char16_t(c.unicode() - c.digitValue());
        auto cell = cellOfZero.find(zero);
        if (cell == cellOfZero.end()) {
            qreal widest = 0;
            for (char16_t d = 0; d < 10; ++d)
                widest = std::max(widest, bareAdvance(metrics, QChar(char16_t(zero + d))));
            cell = cellOfZero.insert(zero, widest);
        }
        QTextLayout::FormatRange range;
        range.start = i;
        range.length = 1;
        range.format.setFontKerning(false);
        range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        // With a widest digit of 10 and a "1" of 6, the "1" gets 4 of extra spacing, or 5 when the
        // font itself has a spacing of 1.
        range.format.setFontLetterSpacing(ownSpacing + *cell - bareAdvance(metrics, c));
        ranges.append(range);
    }
    return ranges;
}

Line::Line(const QString &text, const QFont &font, Qt::LayoutDirection direction) : layout(text, font)
{
    QTextOption option;
    option.setTextDirection(direction);
    // AlignAbsolute keeps left as left for right-to-left text, which would otherwise move to the
    // far end of the very wide line.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // The formats must be set before beginLayout(), since the line is measured with them.
    layout.setFormats(formats(text, font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
}

QSizeF Line::size() const
{
    if (layout.lineCount() == 0)
        return {};
    const QTextLine line = layout.lineAt(0);
    return {line.naturalTextWidth(), line.height()};
}

QList<qreal> Line::cursorPositions() const
{
    QList<qreal> xs;
    if (layout.lineCount() == 0)
        return xs;
    const QTextLine line = layout.lineAt(0);
    // Runs up to and including the length, so a text of 4 characters yields 5 positions.
    for (int i = 0; i <= layout.text().size(); ++i)
        xs.append(line.cursorToX(i));
    return xs;
}

void draw(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QString &text, const QFont &font,
          const QColor &colour, Qt::LayoutDirection direction)
{
    Line line(text, font, direction);
    const QSizeF size = line.size();
    // Leading and trailing alignment become real left and right here: AlignLeft in a right-to-left
    // layout turns into right unless it is absolute.
    const Qt::Alignment horizontal = QStyle::visualAlignment(direction, alignment) & Qt::AlignHorizontal_Mask;
    qreal x = area.left();
    // A text 40 wide in an area 100 wide starts 30 in when centred and 60 in when aligned right.
    if (horizontal & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    else if (horizontal & Qt::AlignRight)
        x = area.right() - size.width();
    qreal y = area.top();
    if (alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = area.bottom() - size.height();
    // The layout draws from the left of its line, whatever its direction.
    const qreal shift = line.layout.lineAt(0).naturalTextRect().left();
    painter.save();
    painter.setPen(colour);
    line.layout.draw(&painter, QPointF(x - shift, y));
    painter.restore();
}

} // namespace tabularFigures

TabularFiguresLabel::TabularFiguresLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Plain text keeps QLabel from reading markup in a string that is measured and drawn here
    // character by character.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize TabularFiguresLabel::sizeHint() const
{
    const QSizeF size = tabularFigures::Line(text(), font(), layoutDirection()).size();
    const QMargins m = contentsMargins();
    // Rounded up, so a width of 40.2 asks for 41 and the last figure is not cut; the margins match
    // those paintEvent() takes off.
    return {int(std::ceil(size.width())) + m.left() + m.right() + 2 * margin(),
            int(std::ceil(size.height())) + m.top() + m.bottom() + 2 * margin()};
}

// The minimum equals the preferred size, so a layout does not squeeze the figures.
QSize TabularFiguresLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TabularFiguresLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    tabularFigures::draw(painter, area, alignment(), text(), font(), palette().color(foregroundRole()), layoutDirection());
}

TabularFiguresButton::TabularFiguresButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

QSize TabularFiguresButton::sizeHint() const
{
    // The style's room around a text of the tabular width.
    const QSizeF text = tabularFigures::Line(this->text(), font(), layoutDirection()).size();
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(int(std::ceil(text.width())), int(std::ceil(text.height()))),
                                     this);
}

QSize TabularFiguresButton::minimumSizeHint() const
{
    return sizeHint();
}

void TabularFiguresButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The frame and fill as the style draws them, then the text.
    QStyleOptionButton bevel = option;
    // The style gets a copy without text and icon, so the text appears only through draw(). The
    // full option is still needed for the contents rectangle.
    bevel.text.clear();
    bevel.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, bevel);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QPalette::ColorRole role = QPalette::ButtonText;
    // An enabled button uses the active colours even when its window is not the active one.
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, role);
    tabularFigures::draw(painter, area, Qt::AlignCenter, text(), font(), colour, layoutDirection());
}
