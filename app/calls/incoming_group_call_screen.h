#pragma once

#include "app/calls/ringing_screen.h"
#include "app/service/family_group.h"

class SignedInSession;

namespace webrtc {
class MediaEngine;
}

// A member calls a family group: who calls which group, Decline and Answer
// (with video, or audio only). It rings while shown, closes by itself when
// its call ends or stops ringing or after 60 s, and leaving it declines.
// Answering replaces it by the group call screen joining that call.
class IncomingGroupCallScreen : public RingingScreen {
    Q_OBJECT
public:
    IncomingGroupCallScreen(SignedInSession &session, webrtc::MediaEngine &engine, FamilyGroup group, QString callId,
                            bool video, QString caller, QWidget *parent = nullptr);
    ~IncomingGroupCallScreen() override;

    const QString &callId() const { return m_callId; }

    // Starts the decline without waiting for it and closes.
    void decline();
    void answer(bool video);

protected:
    void setupContent() override;
    void onBack() override { decline(); }

private:
    webrtc::MediaEngine &m_engine;
    const FamilyGroup m_group;
    const QString m_callId;
    const bool m_video;
    const QString m_caller;
};
