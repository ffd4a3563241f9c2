#include "engine/standard_message_codec.h"

#include "engine/codec_reader.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the wire format is little-endian");

namespace {

// Type bytes of the format.
enum Type : std::uint8_t {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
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

void writeRaw(QByteArray &out, const void *data, qsizetype count)
{
    out.append(static_cast<const char *>(data), count);
}

void writeSize(QByteArray &out, qsizetype size)
{
    if (size < 254) {
        out.append(char(size));
    } else if (size <= 0xffff) {
        out.append(char(254));
        const std::uint16_t v = std::uint16_t(size);
        writeRaw(out, &v, 2);
    } else {
        out.append(char(255));
        const std::uint32_t v = std::uint32_t(size);
        writeRaw(out, &v, 4);
    }
}

void writeAlignment(QByteArray &out, int alignment)
{
    const qsizetype pad = (alignment - out.size() % alignment) % alignment;
    if (pad > 0)
        out.append(pad, '\0');
}

template <typename List>
void writeTypedList(QByteArray &out, Type type, const List &list)
{
    using Item = typename List::value_type;
    out.append(char(type));
    writeSize(out, qsizetype(list.size()));
    writeAlignment(out, int(sizeof(Item)));
    writeRaw(out, list.data(), qsizetype(list.size() * sizeof(Item)));
}

template <typename List>
bool readTypedList(CodecReader &in, EncodableValue &out)
{
    using Item = typename List::value_type;
    std::uint32_t count = 0;
    if (!in.readSize(count) || !in.align(int(sizeof(Item))))
        return false;
    const qsizetype bytes = qsizetype(count) * qsizetype(sizeof(Item));
    if (bytes > in.remaining())
        return in.fail(QStringLiteral("list is longer than the message"));
    List list(count);
    if (!in.readRaw(list.data(), bytes))
        return false;
    out = EncodableValue(std::move(list));
    return true;
}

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
        if (qsizetype(count) * 2 > in.remaining())
            return in.fail(QStringLiteral("map is longer than the message"));
        EncodableMap map;
        for (std::uint32_t i = 0; i < count; ++i) {
            EncodableValue key;
            EncodableValue item;
            if (!StandardMessageCodec::readValue(in, key) || !StandardMessageCodec::readValue(in, item))
                return false;
            map.insert_or_assign(std::move(key), std::move(item));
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

void StandardMessageCodec::writeValue(QByteArray &out, const EncodableValue &value)
{
    std::visit(
        [&out](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.append(char(kNull));
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(char(v ? kTrue : kFalse));
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                out.append(char(kInt32));
                writeRaw(out, &v, 4);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.append(char(kInt64));
                writeRaw(out, &v, 8);
            } else if constexpr (std::is_same_v<T, double>) {
                out.append(char(kFloat64));
                writeAlignment(out, 8);
                writeRaw(out, &v, 8);
            } else if constexpr (std::is_same_v<T, QString>) {
                const QByteArray utf8 = v.toUtf8();
                out.append(char(kString));
                writeSize(out, utf8.size());
                out.append(utf8);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                out.append(char(kUInt8List));
                writeSize(out, v.size());
                out.append(v);
            } else if constexpr (std::is_same_v<T, Int32List>) {
                writeTypedList(out, kInt32List, v);
            } else if constexpr (std::is_same_v<T, Int64List>) {
                writeTypedList(out, kInt64List, v);
            } else if constexpr (std::is_same_v<T, Float32List>) {
                writeTypedList(out, kFloat32List, v);
            } else if constexpr (std::is_same_v<T, Float64List>) {
                writeTypedList(out, kFloat64List, v);
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                out.append(char(kList));
                writeSize(out, qsizetype(v.size()));
                for (const auto &item : v)
                    writeValue(out, item);
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                out.append(char(kMap));
                writeSize(out, qsizetype(v.size()));
                for (const auto &[key, item] : v) {
                    writeValue(out, key);
                    writeValue(out, item);
                }
            }
        },
        value.storage());
}

bool StandardMessageCodec::readValue(CodecReader &in, EncodableValue &out)
{
    if (in.depth >= kMaxDepth)
        return in.fail(QStringLiteral("nesting is too deep"));
    std::uint8_t type = 0;
    if (!in.readByte(type))
        return false;
    ++in.depth;
    const bool ok = readValueOfType(in, type, out);
    --in.depth;
    return ok;
}

QByteArray StandardMessageCodec::encodeMessage(const EncodableValue &value)
{
    QByteArray out;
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
    if (!in.atEnd())
        return DecodeResult<EncodableValue>::failure(QStringLiteral("%1 bytes after the value").arg(in.remaining()));
    return {std::move(value), {}};
}
