#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTextLayout>

class QPainter;

// Figures that do not move: every decimal digit of a text takes the room
// of the widest digit of its font, so a code or a countdown keeps its
// width and its digits stay in place while they change. (Qt 6.4 cannot
// turn on the font's own tabular figures; the room is added as spacing
// after each narrower digit, in a text laid out as a whole, so shaping
// and direction stay the font's.)
namespace tabularFigures {

// The formats that give each digit of `text` the advance of the widest
// digit of its script in `font`.
QList<QTextLayout::FormatRange> formats(const QString &text, const QFont &font);

// The text laid out in one line with those formats.
struct Line {
    explicit Line(const QString &text, const QFont &font, Qt::LayoutDirection direction = Qt::LeftToRight);
    QTextLayout layout;
    // The natural width and height of the line.
    QSizeF size() const;
    // The x of each cursor position 0..length.
    QList<qreal> cursorPositions() const;
};

// Draws the text in one line inside `area`, aligned as asked.
void draw(QPainter &painter, const QRectF &area, Qt::Alignment alignment, const QString &text, const QFont &font,
          const QColor &colour, Qt::LayoutDirection direction);

} // namespace tabularFigures

// A one-line label drawn with tabular figures; text() is the whole text.
class TabularFiguresLabel : public QLabel {
    Q_OBJECT
public:
    explicit TabularFiguresLabel(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A push button whose text is drawn with tabular figures.
class TabularFiguresButton : public QPushButton {
    Q_OBJECT
public:
    explicit TabularFiguresButton(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
