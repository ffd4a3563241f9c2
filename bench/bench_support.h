#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

// Small helpers the widget and record benchmarks share.
namespace benchsupport {

// The middle sample; 0 when there is none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Deletes what was replaced and lets layout and paint run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

} // namespace benchsupport
