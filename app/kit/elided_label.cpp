/*
 * Shows one line of text, cut with an ellipsis when the label is too narrow. The full text is kept
 * apart from what QLabel holds, and elide() works out the shown part again whenever the text,
 * size, font or style changes.
 */
#include "app/kit/elided_label.h"

#include <QEvent>

ElidedLabel::ElidedLabel(QWidget *parent) : ElidedLabel(QString(), parent) {}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    // Plain text, since cutting rich text could split a tag.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    updateGeometry();
    elide();
}

// Measures the full text, not the shown one; otherwise a label once cut would never ask for its
// width back.
QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int margin = 2 * this->margin();
    return {fontMetrics().horizontalAdvance(m_fullText) + m.left() + m.right() + margin + 1,
            fontMetrics().height() + m.top() + m.bottom() + margin};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = sizeHint();
    // Allows layouts to shrink the label to a few letters, but a shorter text asks for no more
    // than its own width.
    return {std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("Ww…"))), full.height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(0, contentsRect().width() - 2 * margin()));
    // Setting the text makes QLabel update its geometry, so an unchanged text is left alone to
    // avoid needless layout passes from within a resize.
    if (text() != shown)
        setText(shown);
    // The tooltip appears only while the text is cut.
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
