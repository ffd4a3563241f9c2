#pragma once

#include "app/live/file_transfer_engine.h"
#include "app/live/live_peer_signals.h"
#include "app/service/child_device.h"
#include "app/service/files_phase.h"
#include "app/service/live_frame_sender.h"
#include "app/service/realtime_events.h"
#include "platform/webrtc/data_channel.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class SignedInSession;
class QJsonObject;

namespace webrtc {
class DataChannel;
class MediaEngine;
class PeerConnection;
struct IceCandidate;
} // namespace webrtc


// One entry of a child's listing ("n", "p", "d", "s", "m").
struct RemoteFileEntry {
    QString name;
    QString path;
    bool isDir = false;
    qint64 size = 0;
    std::optional<qint64> modified; // ms since 1970 UTC
    static RemoteFileEntry fromJson(const QJsonObject &o);
    bool operator==(const RemoteFileEntry &) const = default;
};

struct FolderListing {
    QString path;
    std::optional<QString> parent;
    QList<RemoteFileEntry> entries;
    bool more = false;
    std::optional<QString> error;
    static FolderListing fromJson(const QJsonObject &o);
    static FolderListing failed(const QString &path, const QString &error);
};

// The waits of a file session in its own seconds; `scale` multiplies each.
struct FilesTimings {
    double scale = 1.0;
    static constexpr double startSeconds = 40;
    static constexpr double listingSeconds = 30;
    static constexpr double folderFileSeconds = 3600;
    std::chrono::milliseconds wait(double seconds) const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(seconds * 1000.0 * scale)));
    }
};

class OneShot;

// The parent side of one "files" live session with a child device: the
// start on the family channel, the peer connection with its "files" data
// channel, listings, file requests, viewing, the folder size and the
// folder download, with the received files through one transfer engine.
// ended and failed are final. Every change emits changed(), never after
// dispose().
class FilesSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kFolderDownloadLimit = 5000;
    static constexpr int kFolderMeasureLimit = 20000;

    FilesSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent = nullptr);
    ~FilesSession() override;

    FilesTimings &timings() { return m_timings; }

    const ChildDevice &device() const { return m_device; }
    FilesPhase phase() const { return m_phase; }
    const std::optional<QString> &endReason() const { return m_endReason; }
    const QString &access() const { return m_access; }
    const QList<RemoteFileEntry> &roots() const { return m_roots; }
    const QList<FileTransferPtr> &transfers() const { return m_transfers; }
    const std::optional<QString> &lastGetError() const { return m_lastGetError; }
    void clearLastGetError();
    FileTransferEngine *engine() const { return m_engine.get(); }
    const std::optional<std::pair<int, int>> &folderDownload() const { return m_folderDownload; }
    const std::optional<QString> &sid() const { return m_sid; }
    bool isDisposed() const { return m_disposed; }
    webrtc::DataChannel *channel() const { return m_files; }
    webrtc::PeerConnection *peerConnection() const { return m_pc.get(); }

    void start();
    QCoro::Task<> end();
    void dispose();

    QCoro::Task<FolderListing> listRemoteFolder(QString path);
    void requestRemoteFile(const RemoteFileEntry &entry, bool openAfter = false);
    struct RecursiveListing {
        QList<std::pair<RemoteFileEntry, QString>> files; // (file, relative folder)
        bool partial = false;
    };
    QCoro::Task<RecursiveListing> listRemoteFolderRecursively(RemoteFileEntry folder, int limit = kFolderDownloadLimit);
    struct FolderMeasure {
        qint64 bytes = 0;
        int files = 0;
        bool partial = false;
    };
    QCoro::Task<FolderMeasure> measureRemoteFolder(RemoteFileEntry folder);
    QCoro::Task<> downloadRemoteFolder(RemoteFileEntry folder);
    void stopFolderDownload() { m_folderCancel = true; }
    void cancelTransfer(const FileTransferPtr &transfer);

    // Tests: called with each sink the session makes before it is used.
    void setSinkHookForTesting(std::function<void(TransferSink &)> hook) { m_sinkHook = std::move(hook); }

    void handleLiveFrame(const LiveSessionEvent &frame);

Q_SIGNALS:
    void changed();

private:
    void notify();
    void sendStart();
    void onStartTimeout();
    QCoro::Task<> setupPeerConnection();
    void sendSignal(const QVariantMap &payload);
    QCoro::Task<> applyRemoteSignal(QVariantMap data);
    void onLocalIceCandidate(const webrtc::IceCandidate &candidate);
    void handleFilesText(const QString &text);
    void onFilesTransferUpdate(const FileTransferPtr &transfer);
    std::unique_ptr<TransferSink> resolveSink(const QString &name);
    void sendFilesText(const QJsonObject &message);
    void fail(const QString &outcome);
    void finish(FilesPhase phase);
    void sendEndFrame();

    SignedInSession &m_session;
    webrtc::MediaEngine &m_media;
    ChildDevice m_device;
    FilesTimings m_timings;
    FilesPhase m_phase = FilesPhase::starting;
    std::optional<QString> m_endReason;
    QString m_access = QStringLiteral("full");
    QList<RemoteFileEntry> m_roots;
    QList<FileTransferPtr> m_transfers;
    std::optional<QString> m_lastGetError;
    std::unique_ptr<FileTransferEngine> m_engine;
    int m_listingCounter = 0;
    QHash<int, std::shared_ptr<OneShot>> m_pendingListings;
    QHash<int, FolderListing> m_listingReplies;
    // Viewing: safe names asked for with opening, their view keys, fetched copies.
    QSet<QString> m_viewNames;
    QHash<QString, QString> m_pendingViews;
    QHash<QString, QString> m_viewCache;
    QList<FileTransfer *> m_opened;
    // The folder download.
    std::optional<std::pair<int, int>> m_folderDownload;
    bool m_folderCancel = false;
    std::shared_ptr<OneShot> m_currentFileWait;
    // The file the folder download asked for last and the sub-folder it
    // goes to: taken by the first incoming file of that name only.
    struct FolderFile {
        QString name;
        QString subfolder;
        bool claimed = false;
    };
    std::optional<FolderFile> m_folderFile;

    std::optional<QString> m_sid;
    std::optional<QVariantList> m_ice;
    bool m_readySeen = false;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    QPointer<webrtc::DataChannel> m_files;
    QMetaObject::Connection m_subscription;
    QTimer m_startTimer;
    RemoteCandidates m_candidates;
    HeldSignals m_signals{[this](const QVariantMap &payload) { sendSignal(payload); }};
    bool m_disposed = false;
    std::function<void(TransferSink &)> m_sinkHook;
};

// One completion that a coroutine waits for.
class OneShot : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return m_done; }
    void complete()
    {
        if (m_done)
            return;
        m_done = true;
        Q_EMIT completed();
    }
    // Waits until completed or `timeout` passed; true when completed.
    static QCoro::Task<bool> wait(std::shared_ptr<OneShot> shot, std::chrono::milliseconds timeout);

Q_SIGNALS:
    void completed();

private:
    bool m_done = false;
};

// The key of a fetched copy: path, size and modification time joined by "|".
QString viewCacheKey(const RemoteFileEntry &entry);
// True when the file exists and was modified in the last 24 hours.
bool isModifiedWithinDay(const QString &path);
