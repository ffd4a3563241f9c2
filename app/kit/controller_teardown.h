#pragma once

class AppStateStore;

// Ends what the store holds open (subscriptions, keep-alive, sockets) and
// releases its listeners. Both the signed-in frame and the home screen run
// it; the second run finds nothing left. Never throws, never waits; a null
// store is skipped.
void disposeAppStateStore(AppStateStore *store);
