#pragma once

// Registers the rules editors that the device screens open by name: the
// web filter ("webFilter") and the schedules ("schedules").
void registerRuleEditors();
