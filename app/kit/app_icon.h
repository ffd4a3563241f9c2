#pragma once

#include <QColor>
#include <QIcon>

// The few line icons the shell draws, rendered from vector paths at the
// size and pixel ratio asked for, so they stay sharp at every scale.
enum class AppIconName {
    language, back, close, check, circle, copy, download, cloudOff, followSystem, deleteBin,
    devices, phone, videocam, remoteControl, lock
};

QIcon appIcon(AppIconName name, const QColor &color);
