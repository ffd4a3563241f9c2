#include "app/kit/snack_bar.h"

#include "app/kit/app_theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

class SnackBar : public QFrame
{
public:
    SnackBar(QWidget *window, const QString &text, int msec)
        : QFrame(window)
    {
        setObjectName(QStringLiteral("snackBar"));
        setProperty("kind", "snackBar");
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("snackBarText"));
        label->setProperty("kind", "snackBarText");
        label->setWordWrap(true);
        label->setFont(currentTheme().body);
        layout->addWidget(label);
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
    if (!context)
        return;
    QWidget *window = context->window();
    for (QObject *child : window->children())
        if (child->objectName() == u"snackBar")
            child->deleteLater();
    new SnackBar(window, text, msec);
}
