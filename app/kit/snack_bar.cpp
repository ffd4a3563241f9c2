#include "app/kit/snack_bar.h"

#include "app/kit/app_theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class SnackBar : public QFrame
{
public:
    SnackBar(QWidget *window, const QString &text, int msec, const SnackBarAction &action = {})
        : QFrame(window)
    {
        setObjectName(QStringLiteral("snackBar"));
        setProperty("kind", "snackBar");
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label = new QLabel(text, this);
        // A notice may quote a child's message or the service's words.
        label->setTextFormat(Qt::PlainText);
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
                hide();
                deleteLater();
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

void showSnackBar(QWidget *context, const QString &text, const SnackBarAction &action, int msec)
{
    if (!context)
        return;
    QWidget *window = context->window();
    for (QObject *child : window->children()) {
        if (child->objectName() == u"snackBar") {
            static_cast<QWidget *>(child)->hide();
            child->setObjectName(QString()); // replaced at once, gone later
            child->deleteLater();
        }
    }
    new SnackBar(window, text, msec, action);
}
