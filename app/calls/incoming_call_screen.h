#pragma once

#include "app/calls/ringing_screen.h"
#include "app/service/child_device.h"

class SignedInSession;

namespace webrtc {
class MediaEngine;
}

// A child's device rings the parent: who calls and from which device,
// Decline and Answer (with video, or audio only). It rings while shown,
// closes by itself when the child stops ringing or after 60 s, and leaving
// it declines. Answering replaces it by the call screen of an answered call.
class IncomingCallScreen : public RingingScreen {
    Q_OBJECT
public:
    IncomingCallScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QString ringId,
                       bool video, QWidget *parent = nullptr);
    ~IncomingCallScreen() override;

    const QString &ringId() const { return m_ringId; }

    // Sends the decline (in the background) and closes.
    void decline();
    void answer(bool video);

protected:
    void setupContent() override;
    void onBack() override { decline(); }

private:
    webrtc::MediaEngine &m_engine;
    const ChildDevice m_device;
    const QString m_ringId;
    const bool m_video;
};
