#pragma once

#include <functional>

class BinaryMessenger;
class FamilyStore;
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

// Group calls alone: the group chat's call actions and the group ring
// listener of every home screen (part of registerCalls).
void registerGroupCalls(const std::function<webrtc::MediaEngine &()> &engine);

// The status card's "Call" has its place after the chat's.
inline constexpr int kCallCardOrder = 5;
// The card offers "Call": the member may change the device and call, and
// the device is an iPhone or iPad or its child program lists "call".
bool deviceCallShown(const FamilyStore &store, const ChildDevice &device);

// The call flow of the status card's "Call": the kind sheet, then the
// outgoing call screen.
void offerInAppCall(SignedInSession &session, const ChildDevice &device, QWidget *context,
                    const std::function<webrtc::MediaEngine &()> &engine);
// Opens the call screen of an outgoing call on the root navigator.
void openOutgoingCall(SignedInSession &session, webrtc::MediaEngine &engine, const ChildDevice &device, bool video);
