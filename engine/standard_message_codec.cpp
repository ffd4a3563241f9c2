/*
 * Turns an EncodableValue into bytes and back. Encoding walks the value recursively and appends
 * through one Writer, which over-allocates and trims at the end. Decoding goes from readValue,
 * which checks the depth and takes the type byte, to readValueOfType, which reads the payload and
 * calls readValue again for elements. Both directions must agree on each type's size prefix and
 * padding, so a change to one needs the same change in the other.
 */
#include "engine/standard_message_codec.h"

#include "engine/codec_reader.h"

#include <QStringEncoder>

#include <algorithm>
#include <bit>
#include <cstring>

// Numbers are copied to and from the message just as they lie in memory, without swapping bytes.
static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

namespace {

// Type bytes of the format.
enum Type : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    // Known only so that it can be refused with its own error; the writer does not produce it.
    kLargeInt = 5,
    kFloat64 = 6,
    kString = 7,
    kUInt8List = 8,
    kInt32List = 9,
    kInt64List = 10,
    kFloat64List = 11,
    kList = 12,
    kMap = 13,
    kFloat32List = 14,
};

// Deep enough for any real message, shallow enough that a hostile one
// cannot exhaust the stack.
constexpr int kMaxDepth = 256;

// Appends to a byte array through a raw cursor; the array grows by
// doubling and is cut to the written size when the writer goes.
class Writer {
public:
    // Starts at the end of what the array already holds, so several values can be appended to one
    // message.
    explicit Writer(QByteArray &out) : m_out(out), m_pos(out.size()) {}
    // Until this runs the array may be longer than what was written, so its size means nothing
    // while a writer is alive.
    ~Writer() { m_out.resize(m_pos); }

    qsizetype pos() const { return m_pos; }
    // The pointer holds only until the next reserve, which may move the array's storage.
    char *at(qsizetype pos) { return m_out.data() + pos; }

    // Room for `count` more bytes at the cursor.
    char *reserve(qsizetype count)
    {
        // An empty array asked for 1 byte grows to 0 + 1 + 256 = 257; a full one of 1000 bytes
        // grows to 2000. The cursor stays put: the caller moves it after writing.
        if (m_pos + count > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_pos + count + 256));
        return m_out.data() + m_pos;
    }
    void setPos(qsizetype pos) { m_pos = pos; }

    void byte(std::uint8_t value)
    {
        *reserve(1) = char(value);
        ++m_pos;
    }
    void raw(const void *data, qsizetype count)
    {
        // An empty list may have a null data pointer, which memcpy must not be given.
        if (count > 0)
            std::memcpy(reserve(count), data, size_t(count));
        m_pos += count;
    }
    void align(int alignment)
    {
        // Counted from the start of the array, so the array has to begin where the message begins.
        // CodecReader::align computes the same padding.
        const qsizetype pad = (alignment - m_pos % alignment) % alignment;
        if (pad > 0)
            std::memset(reserve(pad), 0, size_t(pad));
        m_pos += pad;
    }

private:
    QByteArray &m_out;
    qsizetype m_pos;
};

// Bytes that a size prefix takes: 253 needs 1, 254 and 65535 need 3, 65536 needs 5. The values 254
// and 255 are markers, so they cannot stand for themselves in a single byte.
int sizeWidth(qsizetype size)
{
    return size < 254 ? 1 : size <= 0xffff ? 3 : 5;
}

// Writes the size in exactly `width` bytes at `to`.
void putSize(char *to, qsizetype size, int width)
{
    // The width must suit the size, as a size of 254 in one byte would be read as a marker. With
    // width 3, the size 300 becomes the bytes 254, 44, 1.
    if (width == 1) {
        to[0] = char(size);
    } else if (width == 3) {
        to[0] = char(254);
        const std::uint16_t v = std::uint16_t(size);
        std::memcpy(to + 1, &v, 2);
    } else {
        to[0] = char(255);
        const std::uint32_t v = std::uint32_t(size);
        std::memcpy(to + 1, &v, 4);
    }
}

void writeSize(Writer &out, qsizetype size)
{
    const int width = sizeWidth(size);
    putSize(out.reserve(width), size, width);
    out.setPos(out.pos() + width);
}

void writeText(Writer &out, const QString &text)
{
    // UTF-8 straight into the message: room for the longest form first,
    // then the size prefix is fitted to the actual length.
    const qsizetype longest = text.size() * 3;
    // A UTF-16 unit needs at most three bytes, so the real length never needs a wider prefix than
    // this one. For 100 ASCII letters, 300 bytes are allowed for and the prefix gets 3 bytes; the
    // text then takes 100, its prefix 1, and it moves back by 2.
    const int reserved = sizeWidth(longest);
    const qsizetype prefixAt = out.pos();
    char *start = out.reserve(reserved + longest) + reserved;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype length = encoder.appendToBuffer(start, text) - start;
    const int width = sizeWidth(length);
    // The old and new places can overlap, hence memmove and not memcpy.
    if (width < reserved)
        std::memmove(out.at(prefixAt) + width, start, size_t(length));
    putSize(out.at(prefixAt), length, width);
    out.setPos(prefixAt + width + length);
}

// The padding follows the size, because the width of the size decides where the elements would
// start. An Int32List with one element at the start of a message takes 1 type byte, 1 size byte, 2
// zero bytes and 4 bytes of data. An empty list is padded too, and the reader expects that.
template <typename List>
void writeTypedList(Writer &out, Type type, const List &list)
{
    using Item = typename List::value_type;
    out.byte(type);
    writeSize(out, qsizetype(list.size()));
    out.align(int(sizeof(Item)));
    out.raw(list.data(), qsizetype(list.size() * sizeof(Item)));
}

void writeValueTo(Writer &out, const EncodableValue &value)
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.byte(kNull);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.byte(v ? kTrue : kFalse);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out.byte(kInt32);
                out.raw(&v, 4);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // Not padded, unlike a double or the elements of an Int64List; the reader relies
                // on this difference.
                out.byte(kInt64);
                out.raw(&v, 8);
            } else if constexpr (std::is_same_v<T, double>) {
                // At the start of a message a double takes 16 bytes: the type, 7 zero bytes and
                // the 8 of the number.
                out.byte(kFloat64);
                out.align(8);
                out.raw(&v, 8);
            } else if constexpr (std::is_same_v<T, QString>) {
                out.byte(kString);
                writeText(out, v);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                out.byte(kUInt8List);
                writeSize(out, v.size());
                out.raw(v.constData(), v.size());
            } else if constexpr (std::is_same_v<T, Int32List>) {
                writeTypedList(out, kInt32List, v);
            } else if constexpr (std::is_same_v<T, Int64List>) {
                writeTypedList(out, kInt64List, v);
            } else if constexpr (std::is_same_v<T, Float32List>) {
                writeTypedList(out, kFloat32List, v);
            } else if constexpr (std::is_same_v<T, Float64List>) {
                writeTypedList(out, kFloat64List, v);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.byte(kList);
                writeSize(out, qsizetype(v.size()));
                for (const auto &item : v)
                    writeValueTo(out, item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.byte(kMap);
                writeSize(out, qsizetype(v.size()));
                // Key and value alternate without any separator, and the size above counts pairs,
                // not values.
                for (const auto &[key, item] : v) {
                    writeValueTo(out, key);
                    writeValueTo(out, item);
                }
            }
        },
        value.storage());
}

template <typename List>
bool readTypedList(CodecReader &in, EncodableValue &out)
{
    using Item = typename List::value_type;
    std::uint32_t count = 0;
    if (!in.readSize(count) || !in.align(int(sizeof(Item))))
        return false;
    // Compared with what is left before the list is created, so a short message with a huge count
    // fails without a huge allocation.
    const qsizetype bytes = qsizetype(count) * qsizetype(sizeof(Item));
    if (bytes > in.remaining())
        return in.fail(QStringLiteral("list is longer than the message"));
    List list(count);
    if (!in.readRaw(list.data(), bytes))
        return false;
    out = EncodableValue(std::move(list));
    return true;
}

// Expects the type byte to be consumed already. The output is assigned only after the whole
// payload was read, so a failure halfway through a list or map leaves it as it was.
bool readValueOfType(CodecReader &in, std::uint8_t type, EncodableValue &out)
{
    switch (type) {
    case kNull:
        out = EncodableValue();
        return true;
    case kTrue:
    case kFalse:
        out = EncodableValue(type == kTrue);
        return true;
    case kInt32: {
        std::int32_t v = 0;
        if (!in.readRaw(&v, 4))
            return false;
        out = EncodableValue(v);
        return true;
    }
    case kInt64: {
        std::int64_t v = 0;
        if (!in.readRaw(&v, 8))
            return false;
        out = EncodableValue(v);
        return true;
    }
    case kFloat64: {
        double v = 0;
        if (!in.align(8) || !in.readRaw(&v, 8))
            return false;
        out = EncodableValue(v);
        return true;
    }
    case kString:
    case kUInt8List: {
        std::uint32_t count = 0;
        if (!in.readSize(count))
            return false;
        // Points into the message itself; both branches below copy the bytes, so the value does
        // not depend on the message's lifetime.
        const char *at = in.take(qsizetype(count));
        if (!at)
            return false;
        if (type == kString)
            out = EncodableValue(QString::fromUtf8(at, qsizetype(count)));
        else
            out = EncodableValue(QByteArray(at, qsizetype(count)));
        return true;
    }
    case kInt32List:
        return readTypedList<Int32List>(in, out);
    case kInt64List:
        return readTypedList<Int64List>(in, out);
    case kFloat32List:
        return readTypedList<Float32List>(in, out);
    case kFloat64List:
        return readTypedList<Float64List>(in, out);
    case kList: {
        std::uint32_t count = 0;
        if (!in.readSize(count))
            return false;
        // Every element takes at least one byte: a count beyond the rest of
        // the message is malformed, and nothing huge is reserved for it.
        if (qsizetype(count) > in.remaining())
            return in.fail(QStringLiteral("list is longer than the message"));
        EncodableList list;
        list.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            list.emplace_back();
            if (!StandardMessageCodec::readValue(in, list.back()))
                return false;
        }
        out = EncodableValue(std::move(list));
        return true;
    }
    case kMap: {
        std::uint32_t count = 0;
        if (!in.readSize(count))
            return false;
        // A pair takes at least two bytes, one for each type byte: with 10 bytes left, at most 5
        // pairs can follow.
        if (qsizetype(count) * 2 > in.remaining())
            return in.fail(QStringLiteral("map is longer than the message"));
        EncodableMap map;
        // If a key occurs twice, the later value replaces the earlier one.
        for (std::uint32_t i = 0; i < count; ++i) {
            EncodableValue key;
            EncodableValue item;
            if (!StandardMessageCodec::readValue(in, key) || !StandardMessageCodec::readValue(in, item))
                return false;
            // Maps are written in key order, so the end is the usual place.
            map.insert_or_assign(map.end(), std::move(key), std::move(item));
        }
        out = EncodableValue(std::move(map));
        return true;
    }
    case kLargeInt:
        return in.fail(QStringLiteral("large integers are not supported"));
    default:
        return in.fail(QStringLiteral("unknown type %1").arg(type));
    }
}

} // namespace

// Padding is counted from the first byte of the array, so pass the message built so far and not a
// fragment to be joined on later.
void StandardMessageCodec::writeValue(QByteArray &out, const EncodableValue &value)
{
    Writer writer(out);
    writeValueTo(writer, value);
}

bool StandardMessageCodec::readValue(CodecReader &in, EncodableValue &out)
{
    // The depth lives in the reader, so it is shared by all the recursive calls on one message.
    // The outermost value sees 0; 256 nested levels pass and the next one is refused.
    if (in.depth >= kMaxDepth)
        return in.fail(QStringLiteral("nesting is too deep"));
    std::uint8_t type = 0;
    if (!in.readByte(type))
        return false;
    ++in.depth;
    const bool ok = readValueOfType(in, type, out);
    // Undone on failure as well, so siblings are not counted as nesting.
    --in.depth;
    return ok;
}

QByteArray StandardMessageCodec::encodeMessage(const EncodableValue &value)
{
    QByteArray out;
    // The writer inside is gone when this returns, so the array is already cut to its real size.
    writeValue(out, value);
    return out;
}

DecodeResult<EncodableValue> StandardMessageCodec::decodeMessage(const QByteArray &message)
{
    if (message.isEmpty())
        return {EncodableValue(), {}};
    CodecReader in(message);
    EncodableValue value;
    if (!readValue(in, value))
        return DecodeResult<EncodableValue>::failure(in.error());
    // A message holds exactly one value: two null bytes decode the first and then fail with 1 byte
    // left over.
    if (!in.atEnd())
        return DecodeResult<EncodableValue>::failure(QStringLiteral("%1 bytes after the value").arg(in.remaining()));
    return {std::move(value), {}};
}
