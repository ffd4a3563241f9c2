#pragma once

#include <gst/gst.h>

namespace webrtc {

// Counts GStreamer objects this layer created (pipelines, webrtcbin elements,
// data channels) until they are finalised.
void trackLiveObject(gpointer object);
int liveObjectCount();

// Sets a pipeline to NULL and releases it on a worker thread, so closing
// never waits on GStreamer's streaming threads from the UI thread.
// `lingerMs` first gives closing data channels time to tell the other side.
void teardownPipelineLater(GstElement *pipeline, int lingerMs = 0);
// Waits (bounded) until every teardown started so far has finished.
void waitForTeardowns(int timeoutMs);

} // namespace webrtc
