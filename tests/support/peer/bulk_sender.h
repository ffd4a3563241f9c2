#pragma once

#include "platform/webrtc/data_channel.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QPointer>

namespace peer {

// Sends `total` bytes of a fixed pseudo-random pattern on a data channel in
// chunks, pausing while the buffered amount is above `highMark` and resuming
// on the low-water signal (threshold: half the mark).
class BulkSender : public QObject {
    Q_OBJECT
public:
    BulkSender(webrtc::DataChannel *channel, qint64 total, qsizetype chunk = 64 * 1024,
               quint64 highMark = 8 * 1024 * 1024, QObject *parent = nullptr);

    void start();
    // Hashing costs time a throughput measurement should not count.
    void setHashing(bool on) { m_hashing = on; }
    qint64 sent() const { return m_sent; }
    QByteArray sha256() const { return m_hash.result(); }
    quint64 peakBuffered() const { return m_peak; }
    bool done() const { return m_done; }
    QString error() const { return m_error; }

Q_SIGNALS:
    void finished();

private:
    void pump();
    void finish(const QString &error);

    QPointer<webrtc::DataChannel> m_channel;
    const qint64 m_total;
    const qsizetype m_chunk;
    const quint64 m_highMark;
    qint64 m_sent = 0;
    quint64 m_peak = 0;
    quint32 m_seed = 0x12345678;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_done = false;
    bool m_hashing = true;
    QString m_error;
};

} // namespace peer
