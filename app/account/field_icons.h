#pragma once

#include <QColor>
#include <QIcon>

// The small marks inside the sign-in fields, drawn in `color`.
QIcon envelopeIcon(const QColor &color);
QIcon lockIcon(const QColor &color);
// An open eye (the password is hidden: press to show) or a struck one.
QIcon eyeIcon(const QColor &color, bool struck);
