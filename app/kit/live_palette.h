#pragma once

#include <QColor>

// The live-session colours of the theme, the same in both brightnesses:
// the camera's status pills and round controls and the push-to-talk circle.
struct LivePalette {
    QColor pillRed{0xB9, 0x1C, 0x1C};       // listening and speaking pills, the child-mic badge
    QColor controlRed{0xD9, 0x36, 0x3E};    // a control that switches listening or talking on
    QColor scrim{0, 0, 0, 222};             // the microphone warning pill (black, 87 %)
    QColor speaking{0xD9, 0x65, 0x3B};      // the push-to-talk circle while speaking
    QColor waiting{0x9E, 0x9E, 0x9E};       // the push-to-talk circle before the connection
};

inline const LivePalette &livePalette()
{
    static const LivePalette palette;
    return palette;
}
