#pragma once

#include "engine/decode_result.h"
#include "engine/encodable_value.h"

#include <QByteArray>

class CodecReader;

// The engine's standard binary message format. Each value is one type byte
// followed by its payload; integers and floats are little-endian; sizes take
// one byte below 254, else 254 + uint16 or 255 + uint32; eight-byte floats
// and the elements of typed lists start at a multiple of their width,
// counted from the start of the message, with zero padding.
class StandardMessageCodec {
public:
    static QByteArray encodeMessage(const EncodableValue &value);

    // One whole message; an empty input is null (nothing was sent).
    // Truncated, padded-out or otherwise malformed input gives an error.
    static DecodeResult<EncodableValue> decodeMessage(const QByteArray &message);

    // Building blocks for codecs that put several values in one message.
    static void writeValue(QByteArray &out, const EncodableValue &value);
    static bool readValue(CodecReader &in, EncodableValue &out);
};
