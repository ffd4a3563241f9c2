#pragma once

class BinaryMessenger;

// The host's window channel "tlm/window". Once the app is given the
// engine's messenger, bringWindowToFront() asks the host, over that
// channel, to restore and raise its window (or make it ask for attention);
// without a messenger (the app's own tests) the app raises its top-level
// window itself. A host that does not answer, or fails, is ignored.
void setHostWindowMessenger(BinaryMessenger *messenger);
void bringWindowToFront();
