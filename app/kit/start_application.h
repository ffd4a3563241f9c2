#pragma once

#include <functional>

class QWidget;
class RootApplication;
class Screen;

// The start-up sequence of the application library, run once: registers
// the product's own open-source notice, restores the saved interface
// language and creates the root application (the caller hosts it in the
// window), which says once when settings cannot be saved. The cloud identity client is initialised by its own layer.
// `firstScreen` builds the root's first screen (the sign-in gate).
RootApplication *startShell(std::function<Screen *()> firstScreen = {});

// Runs `action` once, when `window` has put its first frame on screen (just
// after the paint pass that drew it), so that start-up work the first frame
// does not need stays off its path. A window that is not painted within a
// second runs it then.
void afterFirstFrame(QWidget *window, std::function<void()> action);

// Puts `next` in place of the root's first screen, without a transition.
void replaceFirstScreen(RootApplication *root, Screen *next);
