#pragma once

class ApplicationContext;

// The application's entry, run once by the engine with the arguments after
// the program name. Until the shell provides the real root, the root is a
// plain page with the product name.
extern "C" __attribute__((visibility("default"))) void startApplication(ApplicationContext *context);
