#pragma once

#include <functional>

class RootApplication;
class Screen;

// The start-up sequence of the application library, run once: registers
// the product's own open-source notice, restores the saved interface
// language and creates the root application (the caller hosts it in the
// window), which says once when settings cannot be saved. The cloud identity client is initialised by its own layer.
// `firstScreen` builds the root's first screen (the sign-in gate).
RootApplication *startShell(std::function<Screen *()> firstScreen = {});
