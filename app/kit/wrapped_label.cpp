/*
 * Both constructors turn on word wrap and leave the rest to TextLabel.
 */
#include "app/kit/wrapped_label.h"

WrappedLabel::WrappedLabel(QWidget *parent)
    : TextLabel(parent)
{
    setWordWrap(true);
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : TextLabel(text, parent)
{
    setWordWrap(true);
}
