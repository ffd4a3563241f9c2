#pragma once

// How an authentication prompt behaves.
struct LocalAuthOptions {
    bool useErrorDialogs = false;      // the system shows no error dialogs of its own
    bool stickyAuth = true;            // the prompt survives a switch of application
    bool sensitiveTransaction = true;  // marked as confirming a sensitive action
    bool biometricOnly = false;        // device credentials (system PIN) are accepted too
};
