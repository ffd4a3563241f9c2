#pragma once

#include "app/kit/app_theme.h"

#include <QAbstractButton>
#include <QIcon>

// One tappable row of a list: an optional leading icon, a title and an
// optional subtitle in the secondary colour, and optionally the selection
// mark (a filled check in the accent colour, or an empty circle). The mark
// shows the state it was built with; a click alone does not move it.
class ChoiceRow : public QAbstractButton
{
    Q_OBJECT
public:
    struct Look {
        TextStyle titleStyle = TextStyle::choiceTitle;
        bool showMark = false;
        bool selected = false;
        QIcon leading;
    };
    ChoiceRow(const QString &title, const QString &subtitle, const Look &look, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override {}
    void nextCheckState() override {}
};
