#pragma once

#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace webrtc {
class MediaEngine;
class DataChannel;
} // namespace webrtc
namespace peer {
class CameraChild;
class ChildPeer;
class ChildFileServer;
class TalkChild;
struct CameraChildOptions;
} // namespace peer

// The child side of live sessions on the family-service double: answers
// the parent's "start" ("started" with the ICE list, then "ready"), carries
// "signal" frames to and from one ChildPeer per session (a test picture on
// the offered video), or, for relay devices (android, lite program), sends
// the pictures itself as Base64 "f" chunks and takes "in" events. Records
// every frame, keeps the records GET "/v1/devices/{id}/remote-sessions"
// returns and pushes "rcLog" when one changes. After a "restart" command
// to a device it closes that device's peer and answers 409 to the next
// starts, as a computer that is still booting.
class LiveSessionPlayer : public QObject {
    Q_OBJECT
public:
    enum class StartReply { Answer, Error, Silence, ReadyTwice };

    LiveSessionPlayer(FamilyServiceDouble &service, webrtc::MediaEngine &engine, QObject *parent = nullptr);
    ~LiveSessionPlayer() override;

    void setStartReply(StartReply reply, const QJsonValue &errorCode = 409)
    {
        m_reply = reply;
        m_errorCode = errorCode;
    }
    // The "ice" of "started"; none leaves the key out.
    void setIce(std::optional<QJsonArray> ice) { m_ice = std::move(ice); }
    // Devices whose pictures the player relays itself (android always).
    void setRelayDevice(const QString &deviceId, bool relay = true);
    // Starts answered with 409 after a restart command; -1: never back.
    void setBootStarts(int starts)
    {
        m_bootStarts = starts;
        m_booting.clear();
    }
    // Relay pictures every `ms` while a relay session runs (0: none).
    void setRelayPictureIntervalMs(int ms) { m_relayIntervalMs = ms; }
    void setRelayPictureSize(QSize size) { m_relaySize = size; }
    // Sessions of a device get no ChildPeer: their parent signals go out as
    // childSignal() for a child outside the player (a browser) to answer
    // through sendSignal().
    void setExternalChild(const QString &deviceId, bool on = true)
    {
        if (on)
            m_externalChildren.insert(deviceId);
        else
            m_externalChildren.remove(deviceId);
    }
    // Whether a device takes a new session of a kind ("" for remote
    // control) now; a start it does not take is answered 409, as by a
    // device that is off or offline. Every device takes them when unset.
    void setReachable(std::function<bool(const QString &deviceId, const QString &kind)> reachable)
    {
        m_reachable = std::move(reachable);
    }
    // Ends from the device side each open session that its device no
    // longer takes (it was shut down or went offline meanwhile).
    void endUnreachableSessions();
    // Sessions of a device answer with these "ctl" messages once "ctl" opens.
    void setCtlOnOpen(const QString &deviceId, QStringList messages) { m_ctlOnOpen.insert(deviceId, messages); }

    struct Session {
        QString sid;
        QString deviceId;
        QString kind; // "camera", "talk", ... ; empty for remote control
        std::optional<QString> family; // the socket's family
        bool relay = false;
        QPointer<peer::ChildPeer> child;
        QJsonArray relayInputs; // "in" events of a relay session
        QList<qint64> acks;
        bool ended = false;
        int pictureId = 0;
    };
    // Camera and talk sessions (camera_talk_player.cpp): how the child's
    // camera answers, and the plays of the newest session of each kind.
    void setCameraChild(const peer::CameraChildOptions &options);
    peer::CameraChild *lastCamera() const;
    peer::TalkChild *lastTalk() const;
    // The newest session of a kind, or none.
    const Session *lastSessionOf(const QString &kind) const;

    QList<QJsonObject> frames() const { return m_frames; }
    // The frames of one "op".
    QList<QJsonObject> frames(const QString &op) const;
    const Session *session(const QString &sid) const;
    const Session *lastSession() const { return m_order.isEmpty() ? nullptr : session(m_order.last()); }
    peer::ChildPeer *lastChild() const;
    int sessionCount() const { return int(m_order.size()); }

    // Device-side actions.
    void endFromDevice(const QString &sid, const QString &reason = QStringLiteral("device"));
    void sendSignal(const QString &sid, const QJsonObject &data);
    void pushFrame(const QString &sid, const QJsonObject &frame);
    // One relayed picture (a JPEG of `image`) in `chunks` chunks, in order.
    void sendRelayPicture(const QString &sid, const QImage &image, int chunks = 4);

    // The session records of a device, oldest first, as the route returns them.
    QJsonArray records(const QString &deviceId) const { return m_records.value(deviceId); }
    void setRecords(const QString &deviceId, const QJsonArray &records) { m_records.insert(deviceId, records); }
    // The route answers this instead of the records, when set.
    void setRecordsReply(const std::optional<QJsonValue> &reply) { m_recordsReply = reply; }
    void pushLog(const QString &deviceId);

    // Files: each session's "files" channel (and its "ctl" channel, for
    // transfers) is served from `root` by a ChildFileServer, set up by
    // `setup` before it says anything.
    void setFilesRoot(const QString &root) { m_filesRoot = root; }
    void setFileServerSetup(std::function<void(peer::ChildFileServer &)> setup) { m_fileSetup = std::move(setup); }
    peer::ChildFileServer *fileServer(const QString &sid, const QString &label = QStringLiteral("files")) const;
    peer::ChildFileServer *lastFileServer(const QString &label = QStringLiteral("files")) const;

Q_SIGNALS:
    void frameReceived(const QJsonObject &frame);
    void sessionStarted(const QString &sid);
    // A parent signal (offer, candidate) of a session without a ChildPeer.
    void childSignal(const QString &sid, const QJsonObject &data);

private:
    void onFrame(const QJsonObject &frame, const std::optional<QString> &family);
    void onStart(const QJsonObject &frame, const std::optional<QString> &family);
    void beReady(const QString &sid);
    // A child peer for the session: its answer and candidates go out as signals.
    peer::ChildPeer *makeChild(const QString &sid);
    void onSignal(Session &session, const QJsonObject &data);
    void onParentEnd(Session &session);
    void onCommand(const FamilyRequest &request);
    void sendRelayTick(const QString &sid);
    void updateRecord(const Session &session, const char *member, const QJsonValue &value);
    bool isRelayDevice(const QString &deviceId) const;
    void attachFiles(const QString &sid, webrtc::DataChannel *channel);
    // Relay for this kind of session: camera and talk only for the devices set as relayed.
    bool isRelayFor(const QString &kind, const QString &deviceId) const;
    // Makes the session's child play its kind (camera, talk); others as they are.
    void playKind(const QString &kind, peer::ChildPeer *child);

    FamilyServiceDouble &m_service;
    webrtc::MediaEngine &m_engine;
    StartReply m_reply = StartReply::Answer;
    QJsonValue m_errorCode = 409;
    std::optional<QJsonArray> m_ice = QJsonArray{};
    std::function<bool(const QString &, const QString &)> m_reachable;
    QSet<QString> m_relayDevices;
    QSet<QString> m_externalChildren;
    int m_bootStarts = 3;
    QHash<QString, int> m_booting; // device -> 409s left (-1: forever)
    int m_relayIntervalMs = 500;
    QSize m_relaySize{480, 300};
    QHash<QString, QStringList> m_ctlOnOpen;
    QList<QJsonObject> m_frames;
    QHash<QString, Session> m_sessions;
    QStringList m_order;
    QHash<QString, QJsonArray> m_records;
    std::optional<QJsonValue> m_recordsReply;
    int m_nextSid = 1;
    QString m_filesRoot;
    std::function<void(peer::ChildFileServer &)> m_fileSetup;
    QHash<QString, QPointer<peer::ChildFileServer>> m_fileServers; // "sid/label"
    std::shared_ptr<peer::CameraChildOptions> m_cameraOptions;
};
