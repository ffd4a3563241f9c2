/*
 * Turns each kind of answer into bytes for the reply callback: an encoded envelope for success or
 * error, an empty array for not implemented.
 */
#include "engine/method_reply.h"

#include "engine/standard_method_codec.h"

void MethodReply::success(const EncodableValue &result)
{
    m_reply(StandardMethodCodec::encodeSuccessEnvelope(result));
}

void MethodReply::error(const QString &code, const QString &message, const EncodableValue &details)
{
    m_reply(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
}

void MethodReply::notImplemented()
{
    m_reply(QByteArray());
}
