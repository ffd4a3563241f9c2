#pragma once

#include "app/service/child_device.h"

#include <QString>

#include <functional>
#include <optional>

class FamilyStore;

// The location history screen's start: the shown device as the app state
// holds it (none when absent), then follow the latest location and load
// today's positions.
std::optional<ChildDevice> startLocationScreen(const FamilyStore &store, const QString &deviceId,
                                               const std::function<void()> &followLatestLocation,
                                               const std::function<void()> &loadTodaysPositions);
