#include "app/kit/snack_bar.h"

#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>

namespace {

// Word-wrapped text kept to at most a number of lines at its width.
class LinesLabel : public QLabel
{
public:
    LinesLabel(const QString &text, int maxLines, QWidget *parent) : QLabel(parent), m_full(text), m_maxLines(maxLines)
    {
        // A notice may quote a child's message or the service's words.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setText(text);
    }
    int heightForWidth(int width) const override
    {
        QLabel probe;
        probe.setTextFormat(Qt::PlainText);
        probe.setFont(font());
        probe.setWordWrap(true);
        probe.setContentsMargins(contentsMargins());
        probe.setText(shownAt(width - contentsMargins().left() - contentsMargins().right()));
        return probe.heightForWidth(width);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        const QString shown = shownAt(contentsRect().width());
        if (text() != shown)
            setText(shown);
        QLabel::resizeEvent(event);
    }

private:
    QString shownAt(int width) const { return m_maxLines > 0 ? textInLines(m_full, font(), width, m_maxLines) : m_full; }
    QString m_full;
    int m_maxLines;
};

class SnackBar : public QFrame
{
public:
    SnackBar(QWidget *window, const QString &text, int msec, const SnackBarAction &action = {}, int maxLines = 0)
        : QFrame(window)
    {
        setObjectName(QStringLiteral("snackBar"));
        setProperty("kind", "snackBar");
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label = new LinesLabel(text, maxLines, this);
        label->setObjectName(QStringLiteral("snackBarText"));
        label->setProperty("kind", "snackBarText");
        label->setWordWrap(true);
        label->setFont(currentTheme().body);
        if (!action.glyph.isEmpty()) {
            auto *glyph = new QLabel(action.glyph, this);
            glyph->setObjectName(QStringLiteral("snackBarGlyph"));
            glyph->setProperty("kind", "snackBarText");
            layout->addWidget(glyph, 0, Qt::AlignTop);
        }
        layout->addWidget(label, 1);
        if (!action.label.isEmpty()) {
            auto *button = new QPushButton(action.label, this);
            button->setObjectName(QStringLiteral("snackBarAction"));
            button->setProperty("kind", "text");
            connect(button, &QPushButton::clicked, this, [this, run = action.run] {
                // The notice goes first: what the action opens is not covered.
                leave();
                if (run)
                    run();
            });
            layout->addWidget(button, 0, Qt::AlignVCenter);
        }
        window->installEventFilter(this);
        place();
        raise();
        show();
        QTimer::singleShot(msec, this, &QObject::deleteLater);
    }

    // Out of the stack and hidden at once, deleted later.
    void leave()
    {
        if (auto *navigator = qobject_cast<Navigator *>(parentWidget()))
            navigator->removeOverlay(this);
        setObjectName(QString());
        hide();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QFrame::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QRect area = parentWidget()->rect();
        const int width = std::min(area.width() - 32, 560);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        setGeometry((area.width() - width) / 2, area.height() - height - 24, width, height);
    }
};

} // namespace

void showSnackBar(QWidget *context, const QString &text, int msec)
{
    showSnackBar(context, text, SnackBarAction{}, msec);
}

void showSnackBar(QWidget *context, const QString &text, const SnackBarAction &action, int msec, int maxLines)
{
    if (!context)
        return;
    // It joins the overlay stack the context is in (the root's when the
    // context is the window itself), else floats over the window.
    Navigator *navigator = Navigator::of(context);
    if (!navigator && rootNavigator() && rootNavigator()->window() == context->window())
        navigator = rootNavigator();
    QWidget *host = navigator ? static_cast<QWidget *>(navigator) : context->window();
    // Replaced at once, gone later.
    for (QObject *child : host->children())
        if (auto *shown = dynamic_cast<SnackBar *>(child); shown && child->objectName() == u"snackBar")
            shown->leave();
    auto *bar = new SnackBar(host, text, msec, action, maxLines);
    if (navigator)
        navigator->addNotice(bar);
}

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
