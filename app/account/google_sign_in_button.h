#pragma once

#include <QPushButton>
#include <QWidget>

#include <functional>

// The letter "G" painted with Google's four colours in a full sweep; keeps
// its colours in the dark theme.
class GoogleMark : public QWidget
{
    Q_OBJECT
public:
    explicit GoogleMark(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The outlined continue-with-Google button: as wide as its parent, 52 high,
// the mark, 10 pixels, then the label. Without an action it is disabled.
class GoogleSignInButton : public QPushButton
{
    Q_OBJECT
public:
    GoogleSignInButton(std::function<void()> onPressed, const QString &label, QWidget *parent = nullptr);
};
