#pragma once

#include "platform/window/window_system.h"

#include <QRect>
#include <Qt>

#include <optional>

class WindowSystem;

// What the full-screen switch keeps of the window it changed.
struct FullScreenSaved {
    WindowHandle window = 0; // 0: no window is in full screen
    Qt::WindowFlags style;   // its flags before the switch
    bool wasMaximised = false;
    std::optional<QRect> rectangle; // its normal geometry before the switch
};

// Entering: the foreground window of this program loses its frame and
// covers its whole monitor (panels included); entering again does nothing.
// Leaving: flags, geometry and the maximised state come back as they were;
// leaving when not in full screen does nothing.
void setWindowFullScreen(WindowSystem &windows, FullScreenSaved &saved, bool enter);

// The same on the process-wide state and the program's own windows.
void setWindowFullScreen(bool enter);

// As above, but never fails: errors and a missing window system (no GUI)
// leave everything unchanged. For screens that must not care.
void setFullScreenQuietly(bool enter) noexcept;
