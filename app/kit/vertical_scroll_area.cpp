#include "app/kit/vertical_scroll_area.h"

#include <QApplication>
#include <QScrollArea>

namespace {

// Tab brings the widget it reaches into view. When the focus moves on
// because the focused widget was disabled or hidden (a card's button busy
// with its action, a card built anew), the view stays where it is, so the
// card just pressed stays under the pointer.
class KeptScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override
    {
        const QWidget *focused = QApplication::focusWidget();
        if (focused && (!focused->isEnabled() || !focused->isVisible()))
            return QWidget::focusNextPrevChild(next);
        return QScrollArea::focusNextPrevChild(next);
    }
};

// The same, asking for the whole height of its content.
class TallScrollArea : public KeptScrollArea
{
public:
    using KeptScrollArea::KeptScrollArea;
    QSize sizeHint() const override
    {
        QSize hint = QScrollArea::sizeHint();
        if (widget())
            hint.setHeight(widget()->sizeHint().height() + 2 * frameWidth());
        return hint;
    }
};

QScrollArea *fitted(QScrollArea *area, QWidget *content)
{
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent)
{
    return fitted(new KeptScrollArea(parent), content);
}

QScrollArea *tallVerticalScrollArea(QWidget *content, QWidget *parent)
{
    return fitted(new TallScrollArea(parent), content);
}
