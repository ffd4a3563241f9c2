#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The line icons of the lock screens and the security page, drawn from
// vector paths at the size and pixel ratio asked for.
enum class LockIconName { lock, fingerprint, face, pin, shield, timer, chevron };

QPixmap lockIconPixmap(LockIconName name, int size, const QColor &color, qreal pixelRatio);
QIcon lockIcon(LockIconName name, const QColor &color);
