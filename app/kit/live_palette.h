#pragma once

#include <QColor>

// The live-session colours of the theme, the same in both brightnesses:
// the camera's status pills and round controls and the push-to-talk circle.
struct LivePalette {
    QColor pillRed;     // listening and speaking pills, the child-mic badge
    QColor controlRed;  // a control that switches listening or talking on
    QColor scrim;       // the microphone warning pill (black, 87 %)
    QColor speaking;    // the push-to-talk circle while speaking
    QColor waiting;     // the push-to-talk circle before the connection
};

// Defined with the theme's other colours.
const LivePalette &livePalette();
