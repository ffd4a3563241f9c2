#pragma once

#include <functional>

namespace webrtc {
class MediaEngine;
}
struct ChildDevice;

// The status card's "Camera" on a device whose child program shows its
// camera: a computer whose program supports "camera", an android device
// whose hardware allows it.
bool supportsCamera(const ChildDevice &device);

// Registers the ways into the camera and talk: the status card's "Camera"
// (and the "camera" home destination it opens), and the device chat's
// "Speak on speaker" with its talk panel.
void registerCameraAndTalk(std::function<webrtc::MediaEngine &()> engine);
