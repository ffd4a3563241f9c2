#pragma once

#include "platform/webrtc/peer_connection_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace webrtc {

class DataChannelPrivate;

// One data channel of a peer connection, opened by either side. Messages
// are at most 64 KiB; larger payloads are split by the caller, pacing itself
// with bufferedAmount() and bufferedAmountLow().
class DataChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxMessageSize = 65536;

    ~DataChannel() override;

    QString label() const;
    int id() const; // -1 until the transport assigned one
    DataChannelState state() const;

    // Throw Error "notOpen", "tooLarge", "empty" or "failed". GStreamer's
    // SCTP encoder cannot send a message of no bytes: sent, it would fail
    // the whole channel, so an empty one is refused before it goes out.
    void sendText(const QString &text);
    void sendBinary(const QByteArray &data);

    quint64 bufferedAmount() const;
    quint64 bufferedAmountLowThreshold() const;
    void setBufferedAmountLowThreshold(quint64 bytes);

    void close();

Q_SIGNALS:
    void stateChanged(webrtc::DataChannelState state);
    void textMessage(const QString &text);
    void binaryMessage(const QByteArray &data);
    // The buffered amount fell to or below the low-water threshold.
    void bufferedAmountLow();
    void errorOccurred(const QString &message);

private:
    friend class PeerConnectionPrivate;
    friend class DataChannelPrivate;
    friend DataChannelPrivate &channelPrivate(DataChannel &channel);
    explicit DataChannel(QObject *parent);
    std::unique_ptr<DataChannelPrivate> d;
};

} // namespace webrtc
