#pragma once

#include <functional>

class BinaryMessenger;
class QWidget;
class SignedInSession;
struct ChildDevice;

namespace webrtc {
class MediaEngine;
}

// Wires calls into the application: the status card's "Call" entry, the
// ring listener of every home screen, and the ringtone's "tlm/ring"
// channel (when a messenger is given). `engine` yields the process's one
// media engine, made on first use. Called once at start-up.
void registerCalls(std::function<webrtc::MediaEngine &()> engine, BinaryMessenger *messenger = nullptr);

// The call flow of the status card's "Call": the kind sheet, then the
// outgoing call screen.
void offerInAppCall(SignedInSession &session, const ChildDevice &device, QWidget *context,
                    const std::function<webrtc::MediaEngine &()> &engine);
// Opens the call screen of an outgoing call on the root navigator.
void openOutgoingCall(SignedInSession &session, webrtc::MediaEngine &engine, const ChildDevice &device, bool video);
