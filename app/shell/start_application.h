#pragma once

class RootApplication;

// The start-up sequence of the application library, run once: registers
// the product's own open-source notice, restores the saved interface
// language and creates the root application (the caller hosts it in the
// window). The cloud identity client is initialised by its own layer.
RootApplication *startShell();
