#include "tests/support/peer/bulk_sender.h"

#include "platform/webrtc/webrtc_error.h"

#include <QTimer>

namespace peer {

using namespace webrtc;

BulkSender::BulkSender(DataChannel *channel, qint64 total, qsizetype chunk, quint64 highMark, QObject *parent)
    : QObject(parent), m_channel(channel), m_total(total), m_chunk(chunk), m_highMark(highMark)
{
    channel->setBufferedAmountLowThreshold(highMark / 2);
    connect(channel, &DataChannel::bufferedAmountLow, this, &BulkSender::pump);
    connect(channel, &DataChannel::stateChanged, this, [this](DataChannelState s) {
        if (s == DataChannelState::Closed && !m_done)
            finish(QStringLiteral("closed"));
    });
}

void BulkSender::start()
{
    pump();
}

void BulkSender::pump()
{
    if (m_done || !m_channel)
        return;
    QByteArray block(m_chunk, Qt::Uninitialized);
    while (m_sent < m_total) {
        const quint64 buffered = m_channel->bufferedAmount();
        m_peak = std::max(m_peak, buffered);
        if (buffered > m_highMark)
            return; // resumed by bufferedAmountLow
        const qsizetype n = qsizetype(std::min<qint64>(m_chunk, m_total - m_sent));
        block.resize(n);
        auto *words = reinterpret_cast<quint32 *>(block.data());
        for (qsizetype i = 0; i < n / 4; ++i) {
            m_seed = m_seed * 1664525u + 1013904223u; // LCG: cheap and repeatable
            words[i] = m_seed;
        }
        try {
            m_channel->sendBinary(block);
        } catch (const Error &e) {
            finish(e.code());
            return;
        }
        if (m_hashing)
            m_hash.addData(block);
        m_sent += n;
    }
    finish({});
}

void BulkSender::finish(const QString &error)
{
    if (m_done)
        return;
    m_done = true;
    m_error = error;
    Q_EMIT finished();
}

} // namespace peer
