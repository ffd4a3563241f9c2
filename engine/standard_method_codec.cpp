#include "engine/standard_method_codec.h"

#include "engine/codec_reader.h"
#include "engine/standard_message_codec.h"

namespace {

constexpr char kSuccess = 0;
constexpr char kError = 1;

} // namespace

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall &call)
{
    QByteArray out;
    StandardMessageCodec::writeValue(out, call.method);
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

DecodeResult<MethodCall> StandardMethodCodec::decodeMethodCall(const QByteArray &message)
{
    CodecReader in(message);
    EncodableValue name;
    if (!StandardMessageCodec::readValue(in, name))
        return DecodeResult<MethodCall>::failure(in.error());
    const QString *method = name.getIf<QString>();
    if (!method)
        return DecodeResult<MethodCall>::failure(QStringLiteral("method name is not a text"));
    MethodCall call{*method, {}};
    if (!StandardMessageCodec::readValue(in, call.arguments))
        return DecodeResult<MethodCall>::failure(in.error());
    if (!in.atEnd())
        return DecodeResult<MethodCall>::failure(QStringLiteral("%1 bytes after the call").arg(in.remaining()));
    return {std::move(call), {}};
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const EncodableValue &result)
{
    QByteArray out(1, kSuccess);
    StandardMessageCodec::writeValue(out, result);
    return out;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString &code, const QString &message,
                                                    const EncodableValue &details)
{
    QByteArray out(1, kError);
    StandardMessageCodec::writeValue(out, code);
    StandardMessageCodec::writeValue(out, message.isEmpty() ? EncodableValue() : EncodableValue(message));
    StandardMessageCodec::writeValue(out, details);
    return out;
}

DecodeResult<MethodResult> StandardMethodCodec::decodeEnvelope(const QByteArray &reply)
{
    using Result = DecodeResult<MethodResult>;
    if (reply.isEmpty())
        return {MethodResult::notImplemented(), {}};
    CodecReader in(reply);
    std::uint8_t flag = 0;
    in.readByte(flag);
    MethodResult result;
    if (flag == kSuccess) {
        result.kind = MethodResult::Kind::Success;
        if (!StandardMessageCodec::readValue(in, result.value))
            return Result::failure(in.error());
    } else if (flag == kError) {
        result.kind = MethodResult::Kind::Error;
        EncodableValue code;
        EncodableValue message;
        if (!StandardMessageCodec::readValue(in, code) || !StandardMessageCodec::readValue(in, message)
            || !StandardMessageCodec::readValue(in, result.errorDetails))
            return Result::failure(in.error());
        const QString *codeText = code.getIf<QString>();
        const QString *messageText = message.getIf<QString>();
        if (!codeText || (!messageText && !message.isNull()))
            return Result::failure(QStringLiteral("error code or message is not a text"));
        result.errorCode = *codeText;
        result.errorMessage = messageText ? *messageText : QString();
    } else {
        return Result::failure(QStringLiteral("unknown reply kind %1").arg(flag));
    }
    if (!in.atEnd())
        return Result::failure(QStringLiteral("%1 bytes after the reply").arg(in.remaining()));
    return {std::move(result), {}};
}
