#pragma once

struct ServiceFamilyState;

// What the demo family shows on the rules pages: the computer reports some
// forty installed apps (runtimes, a driver, installers and an uninstaller
// among them), one of which has a daily limit and weekend hours, and the
// Android phone says its Accessibility service is off.
void addRulesDemo(ServiceFamilyState &state);
