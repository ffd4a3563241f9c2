#pragma once

#include "app/live/file_transfer_sink.h"
#include "app/service/transfer_dir.h"
#include "app/service/transfer_state.h"

#include <qcoro/qcorotask.h>

#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>


// One file on its way; the engine changes it in place and reports it.
struct FileTransfer {
    QString id;
    TransferDir dir = TransferDir::incoming;
    QString name; // the safe local name
    qint64 size = 0;
    qint64 bytes = 0;
    TransferState state = TransferState::running;
    std::optional<QString> error;
    std::optional<QString> path; // incoming: the final path; outgoing: where the child stored it
};
using FileTransferPtr = std::shared_ptr<FileTransfer>;

// The waits of the engine; tests shorten them.
struct TransferTimings {
    std::chrono::milliseconds poll{10};
    std::chrono::milliseconds ackFallback{3000};
    std::chrono::milliseconds okWait{120000};
};

// The "file" protocol on one data channel, both ways: received files go
// to a part file of a sink and get their final name once complete; one
// file at a time is sent, paced by the channel's buffer and the peer's
// acknowledgements. The owner gives the channel and where files go.
class FileTransferEngine : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kSliceBytes = 16384;
    static constexpr qint64 kAckStep = 262144;
    static constexpr quint64 kBufferHigh = 1048576;
    static constexpr qint64 kAckWindow = 2097152;

    struct Owner {
        std::function<void(const QString &)> sendText;
        std::function<void(const QByteArray &)> sendBinary;
        std::function<quint64()> bufferedAmount;
        // Where an incoming file (safe name, announced size) goes; none refuses it.
        std::function<std::unique_ptr<TransferSink>(const QString &, qint64)> resolveSink;
        std::function<void(const FileTransferPtr &)> onUpdate;
    };

    explicit FileTransferEngine(Owner owner, QObject *parent = nullptr);
    ~FileTransferEngine() override;

    TransferTimings &timings() { return m_timings; }

    // True when the text is a "file" message (handled or ignored).
    bool handleFileMessage(const QString &text);
    void receiveFileChunk(const QByteArray &bytes);
    // The local user stops a running transfer.
    void cancelTransfer(const FileTransferPtr &transfer);
    // The channel is gone: running transfers fail with "closed".
    void closeTransferEngine();
    // Sends the stream's `size` bytes as `name`; yields the transfer once it
    // finished, failed or stopped. The stream must stay alive until then.
    QCoro::Task<FileTransferPtr> sendFileOverChannel(QString name, qint64 size, QIODevice *stream);

    FileTransferPtr currentIncoming() const { return m_incoming; }
    FileTransferPtr currentOutgoing() const { return m_outgoing; }
    bool isClosed() const { return m_closed; }

private:
    void receiveFileStart(const QString &id, const QString &name, qint64 size);
    void receiveFileEnd(const QString &id);
    void failIncoming(const QString &reason);
    // Sends one protocol message; false when the channel refused it (a
    // closed channel): answers to the peer are then simply lost.
    bool answer(const QString &op, const QString &id, const QVariantMap &extra = {});
    void update(const FileTransferPtr &transfer);
    void wakeSender();
    void discardSink();
    QCoro::Task<bool> waitForRoom(FileTransferPtr transfer);

    Owner m_owner;
    TransferTimings m_timings;
    FileTransferPtr m_incoming;
    FileTransferPtr m_outgoing;
    std::unique_ptr<TransferSink> m_sink;
    qint64 m_lastAck = 0;
    quint64 m_sendCounter = 0;
    qint64 m_ackedBytes = 0;
    enum class PeerAcks { unknown, yes, no } m_peerAcks = PeerAcks::unknown;
    bool m_senderWoken = false;
    bool m_closed = false;
};
