#pragma once

#include "app/rules/rules_clock.h"

// Registers the rule screens and cards that the device and home screens reach
// through app/kit (the mode strip, the quick block sheet) with the clock
// they read the present moment from.
void registerRuleScreens(RulesClock clock = systemRulesClock());
