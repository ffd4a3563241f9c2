#pragma once

// Registers the rules editors that the device screens open by name: the
// web filter ("webFilter") and the schedules ("schedules"); and the
// time-slot editor as the one the pages open for a site.
void registerRuleEditors();
