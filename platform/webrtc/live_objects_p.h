#pragma once

#include <gst/gst.h>

#include <functional>

namespace webrtc {

// Counts GStreamer objects this layer created (pipelines, webrtcbin elements,
// data channels) until they are finalised.
void trackLiveObject(gpointer object);
int liveObjectCount();

// Sets a pipeline to NULL and releases it on a worker thread, so closing
// never waits on GStreamer's streaming threads from the UI thread.
// `lingerMs` first gives closing data channels time to tell the other side;
// `farewell` then runs on that thread, shortly before the pipeline stops.
void teardownPipelineLater(GstElement *pipeline, int lingerMs = 0, std::function<void(GstElement *)> farewell = {});
// Calls `fn` for every element made by `factoryName` in `bin` and the bins inside it.
void forEachElement(GstElement *bin, const char *factoryName, const std::function<void(GstElement *)> &fn);
// The first such element (a new reference), or null.
GstElement *findByFactory(GstElement *bin, const char *factoryName);
// Calls `fn` for every sink pad of every element made by `factoryName` in `bin`.
void forEachSinkPad(GstElement *bin, const char *factoryName, const std::function<void(GstPad *)> &fn);
// Waits (bounded) until every teardown started so far has finished.
void waitForTeardowns(int timeoutMs);

} // namespace webrtc
