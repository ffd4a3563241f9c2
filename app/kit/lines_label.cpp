#include "app/kit/lines_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>

QString textInLines(const QString &text, const QFont &font, int width, int maxLines)
{
    if (maxLines <= 0 || width <= 0)
        return text;
    QString laid = text;
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap); // as a word-wrapped label breaks
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int lastStart = 0;
    int cutAt = -1; // where the first line past the limit starts
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (++lines == maxLines)
            lastStart = line.textStart();
        if (lines > maxLines) {
            cutAt = line.textStart();
            break;
        }
    }
    layout.endLayout();
    if (cutAt < 0)
        return text;
    // The last line shown keeps its own text and ends in an ellipsis.
    const QString lastLine = text.mid(lastStart, cutAt - lastStart).trimmed() + QStringLiteral("…");
    const QString last = QFontMetrics(font).elidedText(lastLine, Qt::ElideRight, width);
    return text.left(lastStart) + last;
}

LinesLabel::LinesLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(parent), m_full(text), m_maxLines(maxLines)
{
    // Such texts may quote a child's message or the service's words.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
}

void LinesLabel::setFullText(const QString &text)
{
    if (text == m_full)
        return;
    m_full = text;
    setText(text);
    // Hidden, it has no width of its own yet: cut once it is shown.
    if (isVisible())
        fit();
}

int LinesLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    if (m_heightsText != m_full || m_heightsFont != font() || m_heightsMargins != margins) {
        m_heights.clear();
        m_heightsText = m_full;
        m_heightsFont = font();
        m_heightsMargins = margins;
    }
    for (const Measured &m : std::as_const(m_heights)) {
        if (m.width == width)
            return m.height;
    }
    if (!m_probe) {
        m_probe = std::make_unique<QLabel>();
        m_probe->setTextFormat(Qt::PlainText);
        m_probe->setWordWrap(true);
    }
    m_probe->setFont(font());
    m_probe->setContentsMargins(margins);
    m_probe->setText(shownAt(width - margins.left() - margins.right()));
    const int height = m_probe->heightForWidth(width);
    if (m_heights.size() >= 4)
        m_heights.removeFirst();
    m_heights.append({width, height});
    return height;
}

void LinesLabel::resizeEvent(QResizeEvent *event)
{
    fit();
    QLabel::resizeEvent(event);
}

void LinesLabel::showEvent(QShowEvent *event)
{
    fit();
    QLabel::showEvent(event);
}

void LinesLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

QString LinesLabel::shownAt(int width) const
{
    return m_maxLines > 0 ? textInLines(m_full, font(), width, m_maxLines) : m_full;
}

void LinesLabel::fit()
{
    const QString shown = shownAt(contentsRect().width());
    if (text() != shown)
        setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}
