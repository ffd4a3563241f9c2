#pragma once

#include "engine/decode_result.h"
#include "engine/method_call.h"
#include "engine/method_result.h"

#include <QByteArray>

// Method calls and their replies in the standard message format.
// A call is the method name (a text) followed by the arguments. A reply
// ("envelope") is 0 followed by the result, or 1 followed by the error
// code (text), message (text or null) and details. An empty reply means
// the method is not implemented.
class StandardMethodCodec {
public:
    static QByteArray encodeMethodCall(const MethodCall &call);
    static DecodeResult<MethodCall> decodeMethodCall(const QByteArray &message);

    static QByteArray encodeSuccessEnvelope(const EncodableValue &result = {});
    static QByteArray encodeErrorEnvelope(const QString &code, const QString &message = {},
                                          const EncodableValue &details = {});

    // Any reply, the empty one included; a malformed envelope gives an error.
    static DecodeResult<MethodResult> decodeEnvelope(const QByteArray &reply);
};
