#include "host/initial_window_geometry.h"

#include <algorithm>
#include <cmath>

QRect initialWindowGeometry(const std::optional<WorkArea> &workArea)
{
    const WorkArea area = workArea.value_or(WorkArea{QRect(0, 0, 1366, 728), 1.0});
    const double scale = area.scale > 0 ? area.scale : 1.0;
    const double left = area.rect.x();
    const double top = area.rect.y();
    const double w = area.rect.width() / scale;
    const double h = area.rect.height() / scale;
    const int width = int(std::trunc(std::min(w * 0.9, 1200.0)));
    const int height = int(std::trunc(std::min(h * 0.88, 800.0)));
    const int x = int(std::trunc((w - width) * 0.5 + left / scale));
    const int y = int(std::trunc((h - height) * 0.5 + top / scale));
    return QRect(x, y, width, height);
}
