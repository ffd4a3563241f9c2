#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>

#include <array>

// A label whose size hints come from text measurements shared by every
// such label, with the same answers as QLabel. QLabel lays its whole text
// out again for each hint it is asked (its size, its smallest size, its
// height at each width) and once more for each new label showing that
// text; a page built anew for another device shows mostly the same titles.
// Here a text in a font at a width is laid out once for all labels, and
// each label keeps its hints until its text, font or spacing changes.
// Rich or selectable text, mnemonics with a buddy and pictures are left
// to QLabel.
class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget *parent = nullptr);
    explicit TextLabel(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    // What the label's hints follow.
    struct Shape {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        int frame = 0;
        Qt::Alignment alignment;
        bool wrap = false;
        bool own = false; // measured here, not by QLabel
        Qt::TextFormat format = Qt::AutoText;
        QSize minimum;
        int maximumWidth = 0;
        bool operator==(const Shape &) const = default;
    };
    Shape shape() const;
    bool measuresItself() const;
    // Forgets the kept hints and heights when the label's shape changed.
    void follow() const;
    void computeHints() const;
    // Brings the size hints up to date when the label measures itself.
    bool ownHints() const;
    // QLabel's size at a width (-1: its preferred size), from the shared
    // measurements.
    QSize sizeForWidth(int width) const;

    static constexpr int kWidths = 4;
    mutable Shape m_shape;
    mutable bool m_hints = false;
    mutable QSize m_size;
    mutable QSize m_minimum;
    mutable std::array<QPoint, kWidths> m_heights{}; // (width + 1, height); 0 is unused
    mutable int m_nextSlot = 0;
};
