#pragma once

#include "app/service/child_device.h"

#include <QString>

#include <optional>

// Why screenshots of the device may be missing, from the "shotsState" its
// child program reports; none when capture works or the state is unknown.
// Vietnamese when the texts' language is "vi", English otherwise.
std::optional<QString> captureStatusText(const ChildDevice &device);
