#pragma once

#include <Qt>

// The application's lifecycle as the lock sees it.
enum class AppLifecycle { resumed, inactive, hidden, paused, detached };

// Qt's application state in these terms. A desktop session only reports
// "inactive" when the window loses focus; when every window is also
// minimised or hidden the application is in the background (hidden).
AppLifecycle appLifecycleFor(Qt::ApplicationState state, bool allWindowsHidden);
