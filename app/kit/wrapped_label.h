#pragma once

#include "app/kit/text_label.h"

// A word-wrapped label that keeps the heights it worked out for the widths
// it was asked about. Layouts ask a word-wrapped label for its height at the
// same width several times in one pass, and QLabel answers each time by
// laying out and shaping its whole text again; this label does so once per
// width until its text, font or spacing changes (and a text at a width
// another label measured lately is not laid out again).
class WrappedLabel : public TextLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);
};
