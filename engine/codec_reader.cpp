/*
 * Decodes the multi-byte parts of a message on top of take(), which checks the bounds and moves
 * the cursor. A failed step returns false, and callers pass that up.
 */
#include "engine/codec_reader.h"

bool CodecReader::fail(QString why)
{
    // The first error is kept, because it names the real cause and its position.
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 at byte %2").arg(why).arg(m_pos);
    return false;
}

bool CodecReader::readUInt16(std::uint16_t &out)
{
    unsigned char b[2];
    if (!readRaw(b, 2))
        return false;
    out = std::uint16_t(b[0] | (b[1] << 8));
    return true;
}

bool CodecReader::readUInt32(std::uint32_t &out)
{
    unsigned char b[4];
    if (!readRaw(b, 4))
        return false;
    out = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool CodecReader::align(int alignment)
{
    // At position 5 with alignment 8 this is (8 - 5) % 8 = 3; at position 8 the outer remainder
    // turns 8 into 0.
    const qsizetype pad = (alignment - m_pos % alignment) % alignment;
    const char *at = take(pad);
    if (!at)
        return false;
    for (qsizetype i = 0; i < pad; ++i) {
        if (at[i] != 0)
            return fail(QStringLiteral("padding is not zero"));
    }
    return true;
}

bool CodecReader::readSize(std::uint32_t &out)
{
    std::uint8_t first = 0;
    if (!readByte(first))
        return false;
    if (first < 254) {
        out = first;
        return true;
    }
    if (first == 254) {
        std::uint16_t v = 0;
        if (!readUInt16(v))
            return false;
        out = v;
        return true;
    }
    return readUInt32(out);
}
