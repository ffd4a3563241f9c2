#pragma once

#include "app/kit/screen.h"
#include "app/live/camera_session.h"
#include "app/service/child_device.h"

#include <QPointer>

#include <memory>

class CameraControlButton;
class CameraSession;
class CameraStatusPill;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class SignedInSession;
class TalkSession;

namespace webrtc {
class MediaEngine;
class VideoView;
} // namespace webrtc

// Talking from the camera screen goes through a separate talk session on a
// Windows or macOS device with the full child program.
bool cameraUsesTalkSession(const ChildDevice &device);
// The talk control is offered: the member may edit, and the device talks
// through a talk session or is an android device (the camera's own audio).
bool canTalkOnCamera(const ChildDevice &device, bool canEdit);
// The waiting line: the stage text, after "cam.retrying" and a line break
// once the session retried.
QString cameraStageText(const QString &stage, int retries, const QString &child);
// The stopped line by outcome.
QString cameraOutcomeText(const std::optional<QString> &outcome);
// The name {child} stands for: the child's name, else the device's.
QString childLabel(const ChildDevice &device);

// The live camera picture of one child device with the camera session's
// controls: listen or mute, switch camera, talk through the child's speaker
// with its volume, turn off, and "View again" once stopped.
class CameraScreen : public Screen {
    Q_OBJECT
public:
    // `timings`: the session's waits (tests shorten them).
    CameraScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QWidget *parent = nullptr,
                 const CameraTimings &timings = {});
    ~CameraScreen() override;

    CameraSession *session() const { return m_camera.get(); }
    TalkSession *talkSession() const { return m_talk.get(); }
    bool talking() const { return m_talking; }
    double volume() const { return m_volume; }
    bool canEdit() const { return m_canEdit; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void onCameraChange();
    void onTalkChange();
    void toggleTalk();
    void releaseVolume();
    void closeDown();

    QPointer<SignedInSession> m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    bool m_canEdit = false;
    std::unique_ptr<CameraSession> m_camera;
    std::unique_ptr<TalkSession> m_talk;
    bool m_talking = false;
    double m_volume = 0.7;
    bool m_closed = false;

    QStackedWidget *m_stack = nullptr;
    webrtc::VideoView *m_video = nullptr;
    QLabel *m_relay = nullptr;
    QWidget *m_waiting = nullptr;
    QLabel *m_stageText = nullptr;
    QWidget *m_stopped = nullptr;
    QLabel *m_outcomeText = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_notes = nullptr;
    CameraStatusPill *m_listeningNote = nullptr;
    CameraStatusPill *m_speakingNote = nullptr;
    CameraStatusPill *m_micDeniedNote = nullptr;
    QWidget *m_volumeRow = nullptr;
    QSlider *m_volumeSlider = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QWidget *m_controls = nullptr;
    CameraControlButton *m_switch = nullptr;
    CameraControlButton *m_listen = nullptr;
    CameraControlButton *m_talkButton = nullptr;
    CameraControlButton *m_end = nullptr;
};
