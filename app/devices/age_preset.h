#pragma once

#include "app/kit/formatting.h"
#include "app/service/device_policy.h"

#include <QString>

// The rules a new child's first device gets, chosen by the child's age.
// Bands: up to 6, 7 to 10, 11 to 13, 14 and over. Schedule labels are the
// shared texts of the language in force when the preset is built.
DevicePolicy presetPolicyForAge(int age);

