/*
 * Keeps the whole title in m_fullText and gives QLabel only what fits, so text() may be a cut
 * copy. A changed title, a resize and a font or style change all lead to elide(), which starts
 * again from the whole title, so a widened label gets its letters back.
 */
#include "app/kit/elided_title_label.h"

#include <QEvent>

ElidedTitleLabel::ElidedTitleLabel(QWidget *parent) : ElidedTitleLabel(QString(), parent) {}

ElidedTitleLabel::ElidedTitleLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFullText(text);
}

void ElidedTitleLabel::setFullText(const QString &text)
{
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    updateGeometry();
    elide();
}

QSize ElidedTitleLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int margin = 2 * this->margin();
    // Measured from m_fullText rather than text(): a cut text would report its own short width and
    // the label could not grow back.
    return {fontMetrics().horizontalAdvance(m_fullText) + m.left() + m.right() + margin + 1,
            fontMetrics().height() + m.top() + m.bottom() + margin};
}

QSize ElidedTitleLabel::minimumSizeHint() const
{
    const QSize full = sizeHint();
    return {std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("Ww…"))), full.height()};
}

void ElidedTitleLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedTitleLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

void ElidedTitleLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(0, contentsRect().width() - 2 * margin()));
    // QLabel::setText() asks for a new layout, so an unchanged text is not set again on every
    // resize.
    if (text() != shown)
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
