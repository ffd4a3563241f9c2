#pragma once

#include <QWidget>

// The product logo drawn by the program: a rounded square in the brand
// colour with a white sun-and-shield mark, `size` pixels wide and high.
class ProductLogo : public QWidget
{
    Q_OBJECT
public:
    explicit ProductLogo(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The page shown while the identity state loads: the logo, 72 pixels,
// centred on an empty page.
QWidget *createLoadingPage(QWidget *parent = nullptr);
