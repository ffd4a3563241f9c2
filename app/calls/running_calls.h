#pragma once

class QWidget;

// One call at a time: before a ring is answered, the call that runs in the
// window of `context` (one-to-one or group) is hung up the way its page's
// back step does it, and its page with its camera and microphone goes at
// once, before the answered call opens its own.
void endRunningCalls(QWidget *context);
