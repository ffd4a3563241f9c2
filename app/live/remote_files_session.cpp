#include "app/live/remote_files_session.h"

#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_protocol.h"
#include "app/live/live_peer_signals.h"
#include "app/live/live_signalling.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/live_frame_sender.h"
#include "app/service/next_emission.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"

#include <qcoro/qcorosignal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace {

std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return qint64(std::trunc(value.toDouble()));
}

QList<RemoteFileEntry> entriesOf(const QJsonValue &value)
{
    QList<RemoteFileEntry> out;
    const QJsonArray list = value.toArray();
    out.reserve(list.size());
    for (const QJsonValue &item : list) {
        if (item.isObject())
            out << RemoteFileEntry::fromJson(item.toObject());
    }
    return out;
}

} // namespace

RemoteFileEntry RemoteFileEntry::fromJson(const QJsonObject &o)
{
    RemoteFileEntry e;
    e.name = o.value(QLatin1String("n")).toString();
    e.path = o.value(QLatin1String("p")).toString();
    e.isDir = o.value(QLatin1String("d")) == QJsonValue(true);
    e.size = wholeNumber(o.value(QLatin1String("s"))).value_or(0);
    e.modified = wholeNumber(o.value(QLatin1String("m")));
    return e;
}

FolderListing FolderListing::fromJson(const QJsonObject &o)
{
    FolderListing l;
    l.path = o.value(QLatin1String("path")).toString();
    if (o.value(QLatin1String("parent")).isString())
        l.parent = o.value(QLatin1String("parent")).toString();
    l.entries = entriesOf(o.value(QLatin1String("entries")));
    l.more = o.value(QLatin1String("more")) == QJsonValue(true);
    if (o.value(QLatin1String("error")).isString())
        l.error = o.value(QLatin1String("error")).toString();
    return l;
}

FolderListing FolderListing::failed(const QString &path, const QString &error)
{
    FolderListing l;
    l.path = path;
    l.error = error;
    return l;
}

QCoro::Task<bool> OneShot::wait(std::shared_ptr<OneShot> shot, std::chrono::milliseconds timeout)
{
    if (shot->isDone())
        co_return true;
    const bool completed = co_await nextEmission(shot.get(), &OneShot::completed, timeout);
    co_return completed || shot->isDone();
}

FilesSession::FilesSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent)
    : QObject(parent), m_session(session), m_media(engine), m_device(std::move(device))
{
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &FilesSession::onStartTimeout);
}

FilesSession::~FilesSession()
{
    if (!m_disposed)
        dispose();
}

void FilesSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void FilesSession::clearLastGetError()
{
    if (!m_lastGetError)
        return;
    m_lastGetError.reset();
    notify();
}

// --- Start and signalling ------------------------------------------------------

void FilesSession::start()
{
    if (m_subscription || m_disposed)
        return;
    m_subscription = connect(&m_session.channel(), &FamilyRealtimeChannel::liveSession, this, &FilesSession::handleLiveFrame);
    sendStart();
}

void FilesSession::sendStart()
{
    m_startTimer.start(m_timings.wait(FilesTimings::startSeconds));
    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("start");
    frame.deviceId = m_device.id;
    frame.kind = QStringLiteral("files");
    startDetached([](QPointer<FilesSession> self, QPointer<SignedInSession> session, OutgoingLiveFrame frame) -> QCoro::Task<> {
        bool sent = false;
        if (session && !session->isClosed()) {
            try {
                co_await sendLiveFrame(session->channel(), session->store(), std::move(frame));
                sent = true;
            } catch (...) {
            }
        }
        if (!sent && self)
            self->fail(QStringLiteral("failed"));
    }(this, &m_session, std::move(frame)));
}

void FilesSession::onStartTimeout()
{
    if (m_phase != FilesPhase::starting)
        return;
    fail(!m_sid || !m_readySeen ? QStringLiteral("noAnswer") : QStringLiteral("failed"));
}

void FilesSession::handleLiveFrame(const LiveSessionEvent &frame)
{
    if (frame.log || m_disposed || (m_phase != FilesPhase::starting && m_phase != FilesPhase::connected))
        return;
    if (!m_sid) {
        if (frame.op != QLatin1String("started") && frame.op != QLatin1String("error"))
            return;
        // Only its own kind: a remote-control start on the same device at the
        // same moment answers without a kind.
        if (frame.deviceId != m_device.id || frame.kind != QLatin1String("files"))
            return;
        if (frame.op == QLatin1String("error")) {
            const std::optional<int> code = frame.code;
            fail(code == 409 ? QStringLiteral("offline")
                 : code == 403 ? QStringLiteral("forbidden")
                 : code == 400 ? QStringLiteral("unsupported")
                               : QStringLiteral("failed"));
            return;
        }
        if (!frame.sid)
            return;
        m_sid = frame.sid;
        m_ice = frame.ice;
        startDetached(setupPeerConnection());
        return;
    }
    if (frame.sid != m_sid)
        return;
    if (frame.op == QLatin1String("ready")) {
        m_readySeen = true;
        m_signals.readyCame();
    } else if (frame.op == QLatin1String("signal")) {
        startDetached(applyRemoteSignal(frame.data));
    } else if (frame.op == QLatin1String("end")) {
        m_endReason = frame.reason == QLatin1String("parent") ? QStringLiteral("parent") : QStringLiteral("device");
        finish(FilesPhase::ended);
    }
}

QCoro::Task<> FilesSession::setupPeerConnection()
{
    QPointer<FilesSession> self(this);
    m_signals.offerStarted();
    try {
        m_pc = m_media.createPeerConnection(peerConfiguration(m_ice));
        webrtc::PeerConnection *raw = m_pc.get();
        m_files = raw->createDataChannel(QStringLiteral("files"), liveDataChannelOptions());
        QPointer<webrtc::DataChannel> files = m_files;
        FileTransferEngine::Owner owner;
        owner.sendText = [files](const QString &text) {
            if (files)
                files->sendText(text);
        };
        owner.sendBinary = [files](const QByteArray &bytes) {
            if (!files)
                throw std::runtime_error("closed");
            files->sendBinary(bytes);
        };
        owner.bufferedAmount = [files] { return files ? files->bufferedAmount() : quint64(0); };
        owner.resolveSink = [this](const QString &name, qint64) { return resolveSink(name); };
        owner.onUpdate = [this](const FileTransferPtr &t) { onFilesTransferUpdate(t); };
        m_engine = std::make_unique<FileTransferEngine>(std::move(owner));
        connect(files, &webrtc::DataChannel::binaryMessage, this, [this](const QByteArray &bytes) {
            if (m_engine)
                m_engine->receiveFileChunk(bytes);
        });
        connect(files, &webrtc::DataChannel::textMessage, this, &FilesSession::handleFilesText);
        connect(files, &webrtc::DataChannel::stateChanged, this, [this](webrtc::DataChannelState state) {
            if (state == webrtc::DataChannelState::Closed &&
                (m_phase == FilesPhase::starting || m_phase == FilesPhase::connected)) {
                m_endReason = QStringLiteral("device");
                finish(FilesPhase::ended);
            }
        });
        connect(raw, &webrtc::PeerConnection::iceCandidate, this, [this, raw](const webrtc::IceCandidate &c) {
            if (raw == m_pc.get())
                onLocalIceCandidate(c);
        });
        connect(raw, &webrtc::PeerConnection::connectionStateChanged, this, [this, raw](webrtc::PeerConnectionState state) {
            if (raw == m_pc.get() && state == webrtc::PeerConnectionState::Failed)
                fail(QStringLiteral("failed"));
        });
        webrtc::SessionDescription offer = co_await raw->createOffer();
        if (self && raw == m_pc.get()) {
            co_await raw->setLocalDescription(offer);
            if (self && raw == m_pc.get())
                m_signals.send({{QStringLiteral("sdp"),
                                    QVariantMap{{QStringLiteral("type"), offer.type}, {QStringLiteral("sdp"), offer.sdp}}}});
        }
    } catch (...) {
        // The start timer ends a session whose set-up failed.
    }
    if (!self)
        co_return;
    m_signals.offerDone();
}

void FilesSession::sendSignal(const QVariantMap &payload)
{
    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("signal");
    frame.sid = m_sid;
    frame.data = payload;
    startDetached(sendLiveFrameQuietly(&m_session, std::move(frame)));
}

QCoro::Task<> FilesSession::applyRemoteSignal(QVariantMap data)
{
    QPointer<FilesSession> self(this);
    webrtc::PeerConnection *pc = m_pc.get();
    if (!pc)
        co_return;
    const QVariantMap sdp = data.value(QStringLiteral("sdp")).toMap();
    if (sdp.value(QStringLiteral("type")).toString() == QLatin1String("answer")) {
        try {
            webrtc::SessionDescription answer{QStringLiteral("answer"), sdp.value(QStringLiteral("sdp")).toString()};
            co_await pc->setRemoteDescription(answer);
        } catch (...) {
            co_return;
        }
        if (!self || pc != m_pc.get())
            co_return;
        m_candidates.answered(m_pc.get());
    }
    if (const std::optional<webrtc::IceCandidate> candidate = iceCandidateOfSignal(data))
        m_candidates.take(m_pc.get(), *candidate);
}

void FilesSession::onLocalIceCandidate(const webrtc::IceCandidate &candidate)
{
    if (candidate.candidate.isEmpty())
        return;
    m_signals.send(iceSignalPayload(candidate));
}

// --- The "files" channel ----------------------------------------------------------

void FilesSession::sendFilesText(const QJsonObject &message)
{
    if (!m_files)
        return;
    try {
        m_files->sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    } catch (...) {
    }
}

void FilesSession::handleFilesText(const QString &text)
{
    if (m_disposed || (m_phase != FilesPhase::starting && m_phase != FilesPhase::connected))
        return;
    if (m_engine && m_engine->handleFileMessage(text))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const QString t = o.value(QLatin1String("t")).toString();
    if (t == QLatin1String("hello")) {
        m_access = o.value(QLatin1String("access")).isString() ? o.value(QLatin1String("access")).toString() : QStringLiteral("full");
        m_roots = entriesOf(o.value(QLatin1String("roots")));
        m_startTimer.stop();
        m_phase = FilesPhase::connected;
        notify();
    } else if (t == QLatin1String("ls")) {
        const std::optional<qint64> req = wholeNumber(o.value(QLatin1String("req")));
        if (!req)
            return;
        const auto shot = m_pendingListings.take(int(*req));
        if (!shot)
            return;
        m_listingReplies.insert(int(*req), FolderListing::fromJson(o));
        shot->complete();
    } else if (t == QLatin1String("getError")) {
        if (m_folderDownload && m_currentFileWait && !m_currentFileWait->isDone()) {
            m_currentFileWait->complete();
            return;
        }
        m_lastGetError = o.value(QLatin1String("reason")).isString() ? o.value(QLatin1String("reason")).toString()
                                                                      : QStringLiteral("denied");
        notify();
    }
}

QCoro::Task<FolderListing> FilesSession::listRemoteFolder(QString path)
{
    if (path.isEmpty()) {
        FolderListing roots;
        roots.entries = m_roots;
        co_return roots;
    }
    if (!m_files || m_phase != FilesPhase::connected)
        co_return FolderListing::failed(path, QStringLiteral("closed"));
    QPointer<FilesSession> self(this);
    const int req = ++m_listingCounter;
    auto shot = std::make_shared<OneShot>();
    m_pendingListings.insert(req, shot);
    sendFilesText({{QStringLiteral("t"), QStringLiteral("ls")}, {QStringLiteral("req"), req}, {QStringLiteral("path"), path}});
    const bool answered = co_await OneShot::wait(shot, m_timings.wait(FilesTimings::listingSeconds));
    if (!self)
        co_return FolderListing::failed(path, QStringLiteral("closed"));
    if (!answered) {
        m_pendingListings.remove(req);
        co_return FolderListing::failed(path, QStringLiteral("timeout"));
    }
    if (!m_listingReplies.contains(req))
        co_return FolderListing::failed(QString(), QStringLiteral("closed"));
    co_return m_listingReplies.take(req);
}

// --- Ending ----------------------------------------------------------------------

void FilesSession::sendEndFrame()
{
    if (!m_sid)
        return;
    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("end");
    frame.sid = m_sid;
    startDetached(sendLiveFrameQuietly(&m_session, std::move(frame)));
}

QCoro::Task<> FilesSession::end()
{
    if (m_phase != FilesPhase::starting && m_phase != FilesPhase::connected)
        co_return;
    QPointer<FilesSession> self(this);
    m_endReason = QStringLiteral("parent");
    if (m_sid) {
        OutgoingLiveFrame frame;
        frame.op = QStringLiteral("end");
        frame.sid = m_sid;
        try {
            co_await sendLiveFrame(m_session.channel(), m_session.store(), std::move(frame));
        } catch (...) {
        }
        if (!self)
            co_return;
    }
    finish(FilesPhase::ended);
}

void FilesSession::fail(const QString &outcome)
{
    if (m_phase != FilesPhase::starting && m_phase != FilesPhase::connected)
        return;
    m_endReason = outcome;
    sendEndFrame();
    finish(FilesPhase::failed);
}

void FilesSession::finish(FilesPhase phase)
{
    if (m_phase != FilesPhase::starting && m_phase != FilesPhase::connected)
        return;
    m_phase = phase;
    m_startTimer.stop();
    if (m_engine)
        m_engine->closeTransferEngine();
    const auto pending = std::exchange(m_pendingListings, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        it.value()->complete(); // no reply stored: "closed"
    if (m_currentFileWait)
        m_currentFileWait->complete();
    m_files.clear();
    if (m_pc)
        retirePeerConnection(std::move(m_pc));
    notify();
}

void FilesSession::dispose()
{
    if (m_disposed)
        return;
    if (m_phase == FilesPhase::starting || m_phase == FilesPhase::connected) {
        m_endReason = QStringLiteral("parent");
        sendEndFrame();
        m_disposed = true;
        finish(FilesPhase::ended);
    }
    m_disposed = true;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_startTimer.stop();
    m_folderCancel = true;
    disconnect(this, &FilesSession::changed, nullptr, nullptr);
}
