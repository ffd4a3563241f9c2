#pragma once

#include <QColor>
#include <QWidget>

// A rounded square, or a circle, with a person's first letter on one of
// five colours.
class LetterAvatar : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { roundedSquare, circle };
    LetterAvatar(const QString &name, int size, QWidget *parent = nullptr);
    LetterAvatar(const QString &name, int size, Shape shape, QWidget *parent = nullptr);

    Shape shape() const { return m_shape; }
    // Another person's letter and colour in the same place.
    void setName(const QString &name);

    // "?" for an empty name, else the first grapheme in upper case.
    static QString letterOf(const QString &name);
    // Palette index: the first UTF-16 unit modulo 5; 0 for an empty name.
    static int colorIndexOf(const QString &name);
    static QColor paletteColor(int index);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    Shape m_shape = Shape::roundedSquare;
};
