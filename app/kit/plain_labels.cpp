#include "app/kit/plain_labels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

// Sets the format as each label is polished, before it is first measured
// or shown; a format chosen by the label's code stays.
class PlainLabels : public QObject {
public:
    explicit PlainLabels(QObject *owner) : QObject(owner) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

} // namespace

void showLabelsAsPlainText(QObject *owner)
{
    if (QCoreApplication::instance())
        new PlainLabels(owner);
}
