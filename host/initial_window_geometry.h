#pragma once

#include "platform/window/window_system.h"

#include <QRect>

#include <optional>

// The first placement of the main window, in logical units: 90 % of the
// work area's width up to 1200 and 88 % of its height up to 800, centred in
// the work area. Without a work area, 1366 x 728 at scale 1 stands in.
QRect initialWindowGeometry(const std::optional<WorkArea> &workArea);
