#pragma once

class QWidget;

// When the settings or the log found their folder or file refused (a link,
// or another user's), says once per run, in a snack bar over `root`'s
// window, that settings cannot be saved. Shown once the root is hosted.
void tellOnceIfSettingsCannotBeSaved(QWidget *root);
