#include "app/live/file_transfer_engine.h"

#include "app/live/file_transfer_protocol.h"

#include <qcoro/qcorotimer.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

FileTransferEngine::FileTransferEngine(Owner owner, QObject *parent) : QObject(parent), m_owner(std::move(owner)) {}

FileTransferEngine::~FileTransferEngine()
{
    discardSink();
}

bool FileTransferEngine::answer(const QString &op, const QString &id, const QVariantMap &extra)
{
    if (m_closed || !m_owner.sendText)
        return false;
    QJsonObject message{{QStringLiteral("t"), QStringLiteral("file")}, {QStringLiteral("op"), op}, {QStringLiteral("id"), id}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        message.insert(it.key(), QJsonValue::fromVariant(it.value()));
    try {
        m_owner.sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    } catch (...) {
        return false;
    }
    return true;
}

void FileTransferEngine::update(const FileTransferPtr &transfer)
{
    if (m_owner.onUpdate)
        m_owner.onUpdate(transfer);
}

void FileTransferEngine::wakeSender()
{
    m_senderWoken = true;
}

void FileTransferEngine::discardSink()
{
    if (m_sink)
        m_sink->discard();
    m_sink.reset();
}

bool FileTransferEngine::handleFileMessage(const QString &text)
{
    const std::optional<FileProtocolMessage> m = parseFileProtocolMessage(text.toUtf8());
    if (!m)
        return false;
    if (m->op == QLatin1String("start")) {
        receiveFileStart(m->id, m->name, m->size);
    } else if (m->op == QLatin1String("end")) {
        receiveFileEnd(m->id);
    } else if (m->op == QLatin1String("cancel")) {
        if (m_outgoing && m_outgoing->id == m->id && m_outgoing->state == TransferState::running) {
            m_outgoing->state = TransferState::cancelled;
            update(m_outgoing);
        }
        if (m_incoming && m_incoming->id == m->id && m_incoming->state == TransferState::running) {
            m_incoming->state = TransferState::cancelled;
            discardSink();
            update(m_incoming);
        }
        if (m_outgoing && m_outgoing->id == m->id)
            wakeSender();
    } else if (m->op == QLatin1String("got")) {
        if (m_outgoing && m_outgoing->id == m->id) {
            m_peerAcks = PeerAcks::yes;
            if (m->bytes)
                m_ackedBytes = *m->bytes;
        }
    } else if (m->op == QLatin1String("ok")) {
        if (m_outgoing && m_outgoing->id == m->id && m_outgoing->state == TransferState::running) {
            m_outgoing->state = TransferState::done;
            m_outgoing->path = m->path;
            wakeSender();
        }
    } else if (m->op == QLatin1String("error")) {
        if (m_outgoing && m_outgoing->id == m->id && m_outgoing->state == TransferState::running) {
            m_outgoing->state = TransferState::failed;
            m_outgoing->error = m->reason.value_or(QStringLiteral("io"));
            wakeSender();
        }
    }
    return true;
}

void FileTransferEngine::receiveFileStart(const QString &id, const QString &name, qint64 size)
{
    auto transfer = std::make_shared<FileTransfer>();
    transfer->id = id;
    transfer->dir = TransferDir::incoming;
    transfer->name = safeLocalName(name);
    transfer->size = size;
    if (m_incoming && m_incoming->state == TransferState::running) {
        answer(QStringLiteral("error"), id, {{QStringLiteral("reason"), QStringLiteral("busy")}});
        return;
    }
    if (size < 0 || size > kMaxTransferBytes) {
        answer(QStringLiteral("error"), id, {{QStringLiteral("reason"), QStringLiteral("tooLarge")}});
        return;
    }
    discardSink();
    m_incoming = transfer;
    m_lastAck = 0;
    update(transfer);
    std::unique_ptr<TransferSink> sink;
    if (m_owner.resolveSink) {
        try {
            sink = m_owner.resolveSink(transfer->name, size);
        } catch (...) {
            sink.reset();
        }
    }
    if (transfer != m_incoming || transfer->state != TransferState::running)
        return; // the sink goes with its destructor
    if (!sink) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("refused");
        answer(QStringLiteral("error"), id, {{QStringLiteral("reason"), QStringLiteral("refused")}});
        update(transfer);
        return;
    }
    m_sink = std::move(sink);
}

void FileTransferEngine::failIncoming(const QString &reason)
{
    FileTransferPtr transfer = m_incoming;
    discardSink();
    transfer->state = TransferState::failed;
    transfer->error = reason;
    answer(QStringLiteral("error"), transfer->id, {{QStringLiteral("reason"), reason}});
    update(transfer);
}

void FileTransferEngine::receiveFileEnd(const QString &id)
{
    if (!m_incoming || m_incoming->id != id || m_incoming->state != TransferState::running)
        return;
    FileTransferPtr transfer = m_incoming;
    std::unique_ptr<TransferSink> sink = std::move(m_sink);
    // The final name appears only for a complete file that is on disk.
    if (!sink || transfer->bytes != transfer->size || sink->written() != transfer->size || !sink->complete()) {
        if (sink)
            sink->discard();
        failIncoming(QStringLiteral("io"));
        return;
    }
    transfer->path = sink->finalPath();
    transfer->state = TransferState::done;
    answer(QStringLiteral("ok"), id, {{QStringLiteral("path"), *transfer->path}});
    update(transfer);
}

void FileTransferEngine::receiveFileChunk(const QByteArray &bytes)
{
    if (!m_incoming || m_incoming->state != TransferState::running)
        return;
    FileTransferPtr transfer = m_incoming;
    const qint64 total = transfer->bytes + bytes.size();
    if (total > transfer->size) {
        cancelTransfer(transfer);
        return;
    }
    transfer->bytes = total;
    if (m_sink && !m_sink->write(bytes)) {
        failIncoming(QStringLiteral("io"));
        return;
    }
    if (total - m_lastAck >= kAckStep || total == transfer->size) {
        m_lastAck = total;
        update(transfer);
        answer(QStringLiteral("got"), transfer->id, {{QStringLiteral("bytes"), total}});
    }
}

void FileTransferEngine::cancelTransfer(const FileTransferPtr &transfer)
{
    if (!transfer || transfer->state != TransferState::running)
        return;
    transfer->state = TransferState::cancelled;
    answer(QStringLiteral("cancel"), transfer->id);
    if (transfer == m_incoming)
        discardSink();
    if (transfer == m_outgoing)
        wakeSender();
    update(transfer);
}

void FileTransferEngine::closeTransferEngine()
{
    if (m_closed)
        return;
    m_closed = true;
    for (const FileTransferPtr &transfer : {m_outgoing, m_incoming}) {
        if (transfer && transfer->state == TransferState::running) {
            transfer->state = TransferState::failed;
            transfer->error = QStringLiteral("closed");
            update(transfer);
        }
    }
    discardSink();
    wakeSender();
}

QCoro::Task<bool> FileTransferEngine::waitForRoom(FileTransferPtr transfer)
{
    QPointer<FileTransferEngine> self(this);
    while (m_owner.bufferedAmount && m_owner.bufferedAmount() > kBufferHigh) {
        if (transfer->state != TransferState::running)
            co_return false;
        co_await QCoro::sleepFor(m_timings.poll);
        if (!self)
            co_return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (m_peerAcks != PeerAcks::no && transfer->bytes - m_ackedBytes > kAckWindow) {
        if (transfer->state != TransferState::running)
            co_return false;
        co_await QCoro::sleepFor(m_timings.poll);
        if (!self)
            co_return false;
        if (m_peerAcks == PeerAcks::unknown && waited.elapsed() >= m_timings.ackFallback.count())
            m_peerAcks = PeerAcks::no; // a peer that never acknowledges: no window from now on
    }
    co_return transfer->state == TransferState::running;
}

QCoro::Task<FileTransferPtr> FileTransferEngine::sendFileOverChannel(QString name, qint64 size, QIODevice *stream)
{
    QPointer<FileTransferEngine> self(this);
    auto transfer = std::make_shared<FileTransfer>();
    transfer->id = QStringLiteral("%1-%2").arg(QDateTime::currentMSecsSinceEpoch() * 1000).arg(m_sendCounter++);
    transfer->dir = TransferDir::outgoing;
    transfer->name = safeLocalName(name);
    transfer->size = size;
    if (m_outgoing && m_outgoing->state == TransferState::running) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("busy");
        update(transfer);
        co_return transfer;
    }
    if (size > kMaxTransferBytes) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("tooLarge");
        update(transfer);
        co_return transfer;
    }
    if (m_closed) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("closed");
        update(transfer);
        co_return transfer;
    }
    m_outgoing = transfer;
    m_ackedBytes = 0;
    m_senderWoken = false;
    const QString id = transfer->id;
    if (!answer(QStringLiteral("start"), id, {{QStringLiteral("name"), transfer->name}, {QStringLiteral("size"), size}})) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("io");
        update(transfer);
        co_return transfer;
    }
    update(transfer);
    qint64 reported = 0;
    bool failed = false;
    try {
        while (transfer->state == TransferState::running) {
            if (!stream || stream->atEnd())
                break;
            const QByteArray block = stream->read(4 * kSliceBytes);
            if (block.isEmpty()) {
                if (!stream->atEnd())
                    failed = true;
                break;
            }
            for (qsizetype at = 0; at < block.size(); at += kSliceBytes) {
                const bool room = co_await waitForRoom(transfer);
                if (!self)
                    co_return transfer;
                if (!room)
                    co_return transfer; // stopped: whoever stopped it reported it
                m_owner.sendBinary(block.mid(at, kSliceBytes));
                transfer->bytes += qMin(kSliceBytes, block.size() - at);
                if (transfer->bytes - reported >= kAckStep) {
                    reported = transfer->bytes;
                    update(transfer);
                }
            }
        }
    } catch (...) {
        failed = true;
    }
    if (transfer->state != TransferState::running)
        co_return transfer;
    if (failed || transfer->bytes != size) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("io");
        answer(QStringLiteral("cancel"), id);
        update(transfer);
        co_return transfer;
    }
    if (!answer(QStringLiteral("end"), id)) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("io");
        update(transfer);
        co_return transfer;
    }
    QElapsedTimer waited;
    waited.start();
    while (!m_senderWoken && waited.elapsed() < m_timings.okWait.count()) {
        co_await QCoro::sleepFor(m_timings.poll);
        if (!self)
            co_return transfer;
    }
    if (transfer->state == TransferState::running) {
        transfer->state = TransferState::failed;
        transfer->error = QStringLiteral("closed");
    }
    update(transfer);
    co_return transfer;
}
