#pragma once

#include <QWidget>

// The product's logo mark: a square of `side` logical pixels holding a
// rounded square in the brand colour with a white shield and sun. It takes
// no input (clicks and taps reach what lies beneath). Named "appLogo".
class AppLogo : public QWidget
{
    Q_OBJECT
public:
    explicit AppLogo(qreal side, QWidget *parent = nullptr);
    qreal side() const { return m_side; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_side;
};

AppLogo *appLogo(qreal side, QWidget *parent = nullptr);
