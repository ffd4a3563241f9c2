#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>

// A word-wrapped label that keeps the heights it worked out for the widths
// it was asked about. Layouts ask a word-wrapped label for its height at the
// same width several times in one pass, and QLabel answers each time by
// laying out and shaping its whole text again; this label does so once per
// width until its text, font or spacing changes.
class WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    // What the label's height at a width follows.
    struct Shape {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool operator==(const Shape &) const = default;
    };
    Shape shape() const;

    static constexpr int kWidths = 4;
    mutable Shape m_shape;
    mutable std::array<QPoint, kWidths> m_heights{}; // (width, height); width 0 is unused
    mutable int m_nextSlot = 0;
};
