#pragma once

#include <functional>

namespace webrtc {
class MediaEngine;
}

// The status card's "Get files" button for devices that serve files (the
// "files" feature) to members with access to "remote"; it opens the file
// browser as a full page.
void registerFileBrowser(std::function<webrtc::MediaEngine &()> engine);
