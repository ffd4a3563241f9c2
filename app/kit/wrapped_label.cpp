#include "app/kit/wrapped_label.h"

WrappedLabel::WrappedLabel(QWidget *parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::Shape WrappedLabel::shape() const
{
    return Shape{text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat()};
}

int WrappedLabel::heightForWidth(int width) const
{
    if (!wordWrap() || width <= 0 || movie() || !pixmap().isNull())
        return QLabel::heightForWidth(width);
    Shape now = shape();
    if (!(now == m_shape)) {
        m_shape = std::move(now);
        m_heights.fill(QPoint());
    }
    for (const QPoint &known : m_heights) {
        if (known.x() == width)
            return known.y();
    }
    const int height = QLabel::heightForWidth(width);
    m_heights[m_nextSlot] = QPoint(width, height);
    m_nextSlot = (m_nextSlot + 1) % kWidths;
    return height;
}
