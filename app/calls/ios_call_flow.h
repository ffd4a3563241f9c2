#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
class SignedInSession;
struct ChildDevice;

namespace webrtc {
class MediaEngine;
}

// The trimmed contact counts as a phone number: "^\+?[0-9 .\-]{6,}$".
bool isPhoneContact(const QString &contact);
// "tel:" and the contact without blanks, dots and dashes.
QUrl telAddress(const QString &contact);

// "Call" on an iPhone or iPad: with the "call" feature the in-app call or
// other ways; otherwise (or after "other") the child device's number or
// Apple Account, asked for and saved in the policy's "ios" "contact" when
// missing, and the phone call through the system's "tel:" handler.
void callChildAction(SignedInSession &session, const ChildDevice &device, QWidget *context,
                     const std::function<webrtc::MediaEngine &()> &engine);
