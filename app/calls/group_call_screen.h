#pragma once

#include "app/calls/group_call_session.h"
#include "app/kit/screen.h"
#include "app/service/family_group.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class GroupCallTile;
class LoopingSound;
class QLabel;
class QPushButton;
class RoundAction;
class SignedInSession;

namespace webrtc {
class MediaEngine;
}

// "mm:ss" under an hour, then "h:mm:ss" (hours unpadded); empty without a start.
QString groupCallElapsedText(const std::optional<QDateTime> &connectedAt, const QDateTime &now);

// The full page of the parent's part in one family group call: a tile for
// the parent and one per participant, the notices of who joined, left or
// declined, and the controls. Opened without a call id it starts a call
// (the caller), with one it joins that call. Widgets are built once; the
// session's changes, the notices and the 1 s tick update them in place.
// Leaving the page leaves the call first.
class GroupCallScreen : public Screen {
    Q_OBJECT
public:
    GroupCallScreen(SignedInSession &session, webrtc::MediaEngine &engine, FamilyGroup group, bool video,
                    std::optional<QString> callId, QWidget *parent = nullptr);
    ~GroupCallScreen() override;

    GroupCallSession *session() const { return m_call.get(); }
    const FamilyGroup &group() const { return m_group; }
    bool speakerOn() const { return m_speaker; }
    QString statusText() const;
    QString bannerText() const { return m_bannerText; }

protected:
    void setupContent() override;
    void apply() override;
    void onBack() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBanner(const QString &text);
    void controlRingback(bool on);
    void leaveAndClose();
    void closeSession();
    void layoutLayers();
    void applyTiles();
    static QCoro::Task<> startAndApplySpeaker(GroupCallScreen *screen, GroupCallSession *call);

    SignedInSession &m_session;
    webrtc::MediaEngine &m_engine;
    const FamilyGroup m_group;
    const bool m_video;
    const std::optional<QString> m_callId;
    bool m_speaker;
    std::unique_ptr<GroupCallSession> m_call;
    std::unique_ptr<LoopingSound> m_ringback;
    QString m_bannerText;
    QTimer m_bannerTimer;
    QTimer m_ticker;

    QWidget *m_topBar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_stage = nullptr;
    GroupCallTile *m_ownTile = nullptr;
    QHash<quint64, GroupCallTile *> m_tiles; // by peer serial
    QLabel *m_endText = nullptr;
    QLabel *m_banner = nullptr;
    QWidget *m_controls = nullptr;
    RoundAction *m_mic = nullptr;
    RoundAction *m_camera = nullptr;
    RoundAction *m_flip = nullptr;
    RoundAction *m_speakerButton = nullptr;
    RoundAction *m_leave = nullptr;
    QPushButton *m_cancel = nullptr;
};
