#pragma once

#include "app/kit/screen.h"
#include "app/service/child_device.h"

#include <QPointer>

#include <functional>
#include <memory>

class DeviceNoticeBadge;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RemoteControlSession;
class RemoteTransferOverlay;
class RemoteView;
class SignedInSession;

namespace webrtc {
class MediaEngine;
}

// The "more" menu of a device: "send", "get", "paste", "sas", "restart" as
// the device takes them (android none; the lite program paste and restart).
QStringList remoteMoreEntries(const ChildDevice &device, bool relay);
// The status view's title for a session that shows no picture.
QString remoteStatusTitle(const RemoteControlSession &session);

// Watching and controlling a child device's screen: one session at a time
// (a retry makes a new one), the picture with its panels, the keyboard
// controls, full screen, and the session history.
class RemoteControlScreen : public Screen {
    Q_OBJECT
public:
    // Switches the program's window in and out of full screen.
    using FullScreenSwitch = std::function<void(bool)>;

    RemoteControlScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device,
                        QWidget *parent = nullptr);
    ~RemoteControlScreen() override;

    RemoteControlSession *session() const { return m_remote.get(); }
    bool isFullScreen() const { return m_fullScreen; }
    bool keysPanelShown() const { return m_keysPanel; }
    void setFullScreenOnScreen(bool on);
    void setFullScreenSwitch(FullScreenSwitch change) { m_switch = std::move(change); }
    void retry();

protected:
    void setupContent() override;
    void apply() override;

private:
    void startSession();
    void closeDown();
    void onMore(const QString &value);
    void rebuildMenus();
    void buildPicture();
    void placeTransfers();

    QPointer<SignedInSession> m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    std::unique_ptr<RemoteControlSession> m_remote;
    bool m_fullScreen = false;
    bool m_keysPanel = false;
    bool m_closed = false;
    FullScreenSwitch m_switch;

    QWidget *m_header = nullptr;
    QToolButton *m_screenMenu = nullptr;
    QToolButton *m_qualityMenu = nullptr;
    QToolButton *m_moreMenu = nullptr;
    QPushButton *m_fullButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    // Status view.
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusTitle = nullptr;
    QLabel *m_statusHint = nullptr;
    QPushButton *m_retry = nullptr;
    // Picture area.
    QWidget *m_picturePage = nullptr;
    QVBoxLayout *m_pictureLayout = nullptr;
    RemoteView *m_view = nullptr;
    QWidget *m_keys = nullptr;
    QLabel *m_macBanner = nullptr;
    QPushButton *m_macRelaunch = nullptr;
    QPushButton *m_macReset = nullptr;
    QWidget *m_macBox = nullptr;
    QLabel *m_secureNote = nullptr;
    DeviceNoticeBadge *m_androidBadge = nullptr;
    QWidget *m_fullToolbar = nullptr;
    QPushButton *m_keysToggle = nullptr;
    RemoteTransferOverlay *m_transferOverlay = nullptr;
};
