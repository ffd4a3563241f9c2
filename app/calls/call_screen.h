#pragma once

#include "app/calls/call_session.h"
#include "app/kit/screen.h"
#include "app/service/child_device.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class RoundAction;
class SignedInSession;

namespace webrtc {
class MediaEngine;
class VideoView;
} // namespace webrtc

// The full page of one call with a child's device: the child's picture or
// avatar, name and status, the parent's preview and the controls. Widgets
// are built once; the session's changes and the 1 s tick update them in
// place. Leaving the page hangs up a live call first.
class CallScreen : public Screen {
    Q_OBJECT
public:
    CallScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, bool video, bool answering,
               std::optional<QString> ringId, QWidget *parent = nullptr);
    ~CallScreen() override;

    CallSession *session() const { return m_call.get(); }
    bool speakerOn() const { return m_speaker; }
    // The status line as it reads now.
    QString statusText() const;

protected:
    void setupContent() override;
    void apply() override;
    void onBack() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startCallSession();
    void callAgain();
    static QCoro::Task<> placeAndRoute(CallScreen *screen, CallSession *call);
    void closeSession();
    void layoutLayers();
    bool remoteVideoVisible() const;

    SignedInSession &m_session;
    webrtc::MediaEngine &m_engine;
    const ChildDevice m_device;
    const bool m_video;
    bool m_answering;
    std::optional<QString> m_ringId;
    bool m_speaker;
    std::unique_ptr<CallSession> m_call;
    QTimer m_ticker;

    QLabel *m_title = nullptr;
    QWidget *m_topBar = nullptr;
    webrtc::VideoView *m_remoteView = nullptr;
    webrtc::VideoView *m_localView = nullptr;
    QWidget *m_centre = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_again = nullptr;
    QLabel *m_duration = nullptr;
    QLabel *m_banner = nullptr;
    QWidget *m_controls = nullptr;
    RoundAction *m_mic = nullptr;
    RoundAction *m_camera = nullptr;
    RoundAction *m_flip = nullptr;
    RoundAction *m_speakerButton = nullptr;
    RoundAction *m_end = nullptr;
};
