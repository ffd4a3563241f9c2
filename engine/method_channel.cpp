/*
 * Joins method calls to a byte messenger. Incoming messages are decoded into a MethodCall and
 * answered through a MethodReply; outgoing calls are encoded, and their replies decoded into a
 * MethodResult.
 */
#include "engine/method_channel.h"

#include "engine/standard_method_codec.h"

#include <QDebug>

MethodChannel::MethodChannel(QString name, BinaryMessenger &messenger)
    : m_name(std::move(name)), m_messenger(messenger)
{
}

MethodChannel::~MethodChannel()
{
    // A channel without a handler of its own must not remove one that another channel set under
    // the same name.
    if (m_hasHandler)
        m_messenger.setMessageHandler(m_name, {});
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    m_hasHandler = bool(handler);
    if (!handler) {
        m_messenger.setMessageHandler(m_name, {});
        return;
    }
    // Captures copies and not this, so a call already running does not depend on the channel still
    // existing.
    m_messenger.setMessageHandler(
        m_name, [name = m_name, handler = std::move(handler)](const QByteArray &message, BinaryReply reply) {
            auto call = StandardMethodCodec::decodeMethodCall(message);
            if (!call.ok()) {
                qWarning().noquote() << "Unable to construct method call from message on channel " + name;
                reply(QByteArray());
                return;
            }
            handler(*call.value, MethodReply(std::move(reply)));
        });
}

void MethodChannel::invokeMethod(const QString &method, const EncodableValue &arguments, QObject *context,
                                 ResultCallback onResult)
{
    BinaryReply onReply;
    if (onResult) {
        // Kept apart from the pointer, since a null QPointer cannot tell a destroyed context from
        // one never given.
        const bool guarded = context != nullptr;
        onReply = [guard = QPointer<QObject>(context), guarded, onResult = std::move(onResult)](const QByteArray &reply) {
            if (guarded && !guard)
                return;
            auto result = StandardMethodCodec::decodeEnvelope(reply);
            onResult(result.ok() ? *result.value : MethodResult::error(QStringLiteral("malformed-reply"), result.error));
        };
    }
    m_messenger.send(m_name, StandardMethodCodec::encodeMethodCall({method, arguments}), std::move(onReply));
}
