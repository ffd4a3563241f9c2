#include "app/kit/vertical_scroll_area.h"

#include <QScrollArea>

namespace {

class TallScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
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
    return fitted(new QScrollArea(parent), content);
}

QScrollArea *tallVerticalScrollArea(QWidget *content, QWidget *parent)
{
    return fitted(new TallScrollArea(parent), content);
}
