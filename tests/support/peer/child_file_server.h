#pragma once

#include "platform/webrtc/data_channel.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace peer {

// The child program's side of files on a data channel: on "files" it says
// "hello" with its places (the folders in `root`), answers "ls" and "get"
// and sends files with the "file" protocol (real bytes, 16 KiB chunks);
// on "ctl" it takes the files the parent sends into `root`/received and
// answers "pick" with a file. Records every text it receives and every
// file it stores. Scripted faults: false sizes, a synthetic 25,000-entry
// folder, holding back "got" or "ok", a pause or a dropped channel mid-file.
class ChildFileServer : public QObject {
    Q_OBJECT
public:
    enum class Role { Files, Ctl };
    ChildFileServer(webrtc::DataChannel *channel, QString root, Role role, QObject *parent = nullptr);

    void setAccess(std::optional<QString> access) { m_access = std::move(access); }
    // Announces `size` instead of the real size for files of that name.
    void setAnnouncedSize(const QString &name, qint64 size) { m_announced.insert(name, size); }
    // "ls" of `path` under root answers `folders` folders of `filesEach` tiny files.
    void setSyntheticFolder(const QString &path, int folders, int filesEach)
    {
        m_synthPath = path;
        m_synthFolders = folders;
        m_synthFiles = filesEach;
    }
    // Listings carry at most this many entries, with "more" when there were
    // more (like the child program's own cap). Any listing is also cut, with
    // "more", to what one data-channel message carries.
    void setListingLimit(int entries) { m_listingLimit = entries; }
    // "get" of this file name answers "getError" with the reason.
    void setGetError(const QString &name, const QString &reason) { m_getErrors.insert(name, reason); }
    void setHoldGot(bool on) { m_holdGot = on; }
    void setHoldOk(bool on) { m_holdOk = on; }
    // Stops sending a file after this many bytes until resume().
    void setPauseAfterBytes(qint64 bytes) { m_pauseAfter = bytes; }
    void resume();
    bool isPaused() const { return m_paused; }
    // Closes the channel after this many bytes of a file went out.
    void setDropAfterBytes(qint64 bytes) { m_dropAfter = bytes; }
    // The file sent on "pick".
    void setPickFile(const QString &path) { m_pickFile = path; }
    // Names paths as the child's computer does: `shown` (for example
    // "C:\\Users\\Minh") stands for root, with backslashes below it;
    // paths asked for in that form are read from root. Unset: real paths.
    void setShownRoot(const QString &shown) { m_shownRoot = shown; }
    // A path under root in the form the parent sees, and back (empty when
    // the path is not under the shown root).
    QString shownPath(const QString &local) const;
    QString localPath(const QString &shown) const;

    void sendText(const QJsonObject &message);
    // Sends the file as `name` (the whole file, unless a fault says otherwise).
    void sendFile(const QString &path, const QString &name = {});

    QString root() const { return m_root; }
    QList<QJsonObject> received() const { return m_received; }
    QList<QJsonObject> received(const QString &t, const QString &op = {}) const;
    // The "get" paths asked for, in order.
    QStringList gets() const;
    // Files stored from the parent: final path by name.
    QHash<QString, QString> stored() const { return m_stored; }
    int filesSent() const { return m_filesSent; }

Q_SIGNALS:
    void textReceived(const QJsonObject &message);

private:
    void onOpen();
    void onText(const QString &text);
    void onBinary(const QByteArray &bytes);
    void answerListing(const QJsonObject &request);
    // Sends the listing reply with as many of `entries` as the limits allow.
    void sendListing(QJsonObject reply, const QJsonArray &entries);
    void answerGet(const QString &path);
    void pump();
    QString relative(const QString &path) const;

    QPointer<webrtc::DataChannel> m_channel;
    QString m_root;
    QString m_shownRoot;
    Role m_role;
    bool m_helloSent = false;
    std::optional<QString> m_access;
    QHash<QString, qint64> m_announced;
    QString m_synthPath;
    int m_synthFolders = 0;
    int m_synthFiles = 0;
    int m_listingLimit = -1;
    QHash<QString, QString> m_getErrors;
    bool m_holdGot = false;
    bool m_holdOk = false;
    qint64 m_pauseAfter = -1;
    bool m_paused = false;
    qint64 m_dropAfter = -1;
    QString m_pickFile;
    QList<QJsonObject> m_received;
    QHash<QString, QString> m_stored;
    int m_filesSent = 0;
    int m_nextId = 1;

    // The file going out.
    struct Outgoing {
        QString id;
        std::unique_ptr<QFile> file;
        QByteArray synthetic;
        qint64 sent = 0;
        qint64 total = 0;
    };
    std::optional<Outgoing> m_out;
    bool m_pumpQueued = false;
    // The file coming in.
    struct Incoming {
        QString id;
        QString name;
        qint64 size = 0;
        qint64 bytes = 0;
        qint64 lastGot = 0;
        std::unique_ptr<QFile> file;
    };
    std::optional<Incoming> m_in;
};

} // namespace peer
