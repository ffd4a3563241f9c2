/*
 * Wraps a GStreamer data channel in a QObject. State changes that are announced go through
 * setState(), and failed sends become Error exceptions. The wrapper holds a reference to the
 * native channel until release(); after that sends throw "notOpen", and the id and buffer getters
 * return defaults. The shared bridge leads from the connection's callbacks to the wrapper, and its
 * pointer is cleared when the wrapper is destroyed or released. The stateName() overloads give the
 * states' text forms.
 */
#include "platform/webrtc/data_channel.h"

#include "platform/webrtc/data_channel_p.h"
#include "platform/webrtc/webrtc_error.h"

namespace webrtc {

DataChannel::DataChannel(QObject *parent) : QObject(parent), d(std::make_unique<DataChannelPrivate>())
{
    d->q = this;
}

DataChannel::~DataChannel()
{
    // The bridge is shared and may outlive this object, so it must not keep pointing here.
    if (d->bridge)
        d->bridge->wrapper = nullptr;
    d->release();
}

DataChannelPrivate &channelPrivate(DataChannel &channel)
{
    return *channel.d;
}

void DataChannelPrivate::setState(DataChannelState s)
{
    // Closed is final: a late Open or Closing is dropped, and repeating a state emits nothing.
    if (state == s || state == DataChannelState::Closed)
        return;
    state = s;
    Q_EMIT q->stateChanged(s);
}

void DataChannelPrivate::onClosing()
{
    // After our own close() the state stays at Closing, to be completed by a later change;
    // otherwise the channel goes straight to Closed.
    if (closeRequested)
        setState(DataChannelState::Closing);
    else
        setState(DataChannelState::Closed);
}

void DataChannelPrivate::release()
{
    // Set directly rather than through setState(), so no signal goes out. A second call finds the
    // channel null and does nothing more.
    state = DataChannelState::Closed;
    if (bridge)
        bridge->wrapper = nullptr;
    if (channel)
        gst_object_unref(std::exchange(channel, nullptr));
}

QString DataChannel::label() const
{
    return d->label;
}

int DataChannel::id() const
{
    if (!d->channel)
        return -1;
    gint id = -1;
    g_object_get(d->channel, "id", &id, nullptr);
    return id;
}

DataChannelState DataChannel::state() const
{
    return d->state;
}

void DataChannel::sendText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (d->state != DataChannelState::Open || !d->channel)
        throw Error(QStringLiteral("notOpen"));
    // The limit counts UTF-8 bytes, not characters: 40000 letters "é" make 80000 bytes and are
    // refused.
    if (utf8.size() > maxMessageSize)
        throw Error(QStringLiteral("tooLarge"));
    if (utf8.isEmpty())
        throw Error(QStringLiteral("empty"), QStringLiteral("an empty message cannot be sent"));
    GError *error = nullptr;
    if (!gst_webrtc_data_channel_send_string_full(d->channel, utf8.constData(), &error)) {
        // The text is copied before the error is freed, and the error is freed before the throw,
        // which would otherwise leak it.
        const QString message = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        throw Error(QStringLiteral("failed"), message);
    }
}

void DataChannel::sendBinary(const QByteArray &data)
{
    if (d->state != DataChannelState::Open || !d->channel)
        throw Error(QStringLiteral("notOpen"));
    if (data.size() > maxMessageSize)
        throw Error(QStringLiteral("tooLarge"));
    if (data.isEmpty())
        throw Error(QStringLiteral("empty"), QStringLiteral("an empty message cannot be sent"));
    // Copies the data. Our reference is dropped right after the send, ahead of the throw, so both
    // outcomes free it.
    GBytes *bytes = g_bytes_new(data.constData(), data.size());
    GError *error = nullptr;
    const gboolean ok = gst_webrtc_data_channel_send_data_full(d->channel, bytes, &error);
    g_bytes_unref(bytes);
    if (!ok) {
        const QString message = error ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        throw Error(QStringLiteral("failed"), message);
    }
}

quint64 DataChannel::bufferedAmount() const
{
    if (!d->channel)
        return 0;
    guint64 amount = 0;
    g_object_get(d->channel, "buffered-amount", &amount, nullptr);
    return amount;
}

quint64 DataChannel::bufferedAmountLowThreshold() const
{
    if (!d->channel)
        return 0;
    guint64 amount = 0;
    g_object_get(d->channel, "buffered-amount-low-threshold", &amount, nullptr);
    return amount;
}

void DataChannel::setBufferedAmountLowThreshold(quint64 bytes)
{
    // The value travels as a variable argument, so it must have the property's 64-bit width.
    if (d->channel)
        g_object_set(d->channel, "buffered-amount-low-threshold", guint64(bytes), nullptr);
}

void DataChannel::close()
{
    if (d->channel && d->state != DataChannelState::Closed) {
        // Set before the native close, so that onClosing() takes the closing that follows for our
        // own.
        d->closeRequested = true;
        d->setState(DataChannelState::Closing);
        gst_webrtc_data_channel_close(d->channel);
    }
}

QString stateName(DataChannelState state)
{
    switch (state) {
    case DataChannelState::Connecting: return QStringLiteral("connecting");
    case DataChannelState::Open: return QStringLiteral("open");
    case DataChannelState::Closing: return QStringLiteral("closing");
    case DataChannelState::Closed: return QStringLiteral("closed");
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // about an enumerator left out.
    return {};
}

QString stateName(PeerConnectionState state)
{
    switch (state) {
    case PeerConnectionState::New: return QStringLiteral("new");
    case PeerConnectionState::Connecting: return QStringLiteral("connecting");
    case PeerConnectionState::Connected: return QStringLiteral("connected");
    case PeerConnectionState::Disconnected: return QStringLiteral("disconnected");
    case PeerConnectionState::Failed: return QStringLiteral("failed");
    case PeerConnectionState::Closed: return QStringLiteral("closed");
    }
    return {};
}

} // namespace webrtc
