/*
 * Checks the binary message codec and the method codec built on it, byte by byte where the
 * expected form is short enough to write out. Values are encoded, decoded from a buffer of exactly
 * their size and encoded again; broken input must end in an error with a text, not in a partial
 * value. The rows also fix the wire rules: a type byte first, little-endian numbers, sizes of one,
 * two or four bytes after a prefix, and zero padding counted from the start of the message.
 */
#include "engine/standard_message_codec.h"
#include "engine/standard_method_codec.h"

#include <QTest>

#include <limits>
#include <vector>

// Lets a value travel through the test table's columns and QFETCH.
Q_DECLARE_METATYPE(EncodableValue)

namespace {

// Spaces only group the bytes by field for the reader and are dropped before decoding.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Wraps the value once per level and puts the level's number after it: nested(2) is [[2, 0], 1].
// The trailing number shows that decoding goes on at the right byte after an inner list ends.
EncodableValue nested(int depth)
{
    EncodableValue value = EncodableValue(depth);
    for (int i = 0; i < depth; ++i)
        value = EncodableValue(EncodableList{value, EncodableValue(i)});
    return value;
}

// Holds both integer widths, all the typed lists, a non-text key and nested containers, so the
// padding falls at many different offsets.
EncodableValue richMessage()
{
    return EncodableMap{
        {"id", 42},
        {"big", std::int64_t(1) << 40},
        {"ratio", 0.25},
        {"name", QStringLiteral("Zoë ✓ 日本")},
        {"ok", true},
        {"none", nullptr},
        {"bytes", QByteArray("\x00\x01\xfe", 3)},
        {"ints", Int32List{1, -2, 3}},
        {"longs", Int64List{std::numeric_limits<std::int64_t>::min(), 7}},
        {"floats", Float32List{1.5f}},
        {"doubles", Float64List{-0.5, 1e300}},
        {7, EncodableList{EncodableMap{{"deep", EncodableList{false, 3.0}}}, QString()}},
    };
}

// The bytes in a buffer of exactly their size, so that a read past the end
// is a read past the allocation (caught under AddressSanitizer).
struct ExactBuffer {
    std::vector<char> storage;
    QByteArray bytes;
    // The byte array does not own its data; it points into the vector, which must therefore live
    // as long and stay unchanged. A copy of the struct would still point into the first one's
    // storage, so build it where it is used.
    explicit ExactBuffer(const QByteArray &from) : storage(from.begin(), from.end())
    {
        bytes = QByteArray::fromRawData(storage.data(), qsizetype(storage.size()));
    }
};

} // namespace

class TestCodec : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<EncodableValue>("value");
        QTest::addColumn<QByteArray>("wire"); // empty: not checked byte by byte

        QTest::newRow("null") << EncodableValue() << hex("00");
        QTest::newRow("true") << EncodableValue(true) << hex("01");
        QTest::newRow("false") << EncodableValue(false) << hex("02");
        QTest::newRow("int32 -1") << EncodableValue(-1) << hex("03 ffffffff");
        QTest::newRow("int32 max") << EncodableValue(std::numeric_limits<std::int32_t>::max()) << hex("03 ffffff7f");
        // The lowest byte comes first, so 2^40 has its single 01 in the sixth byte.
        QTest::newRow("int64 2^40") << EncodableValue(std::int64_t(1) << 40) << hex("04 0000000000010000");
        QTest::newRow("int64 min") << EncodableValue(std::numeric_limits<std::int64_t>::min())
                                   << hex("04 0000000000000080");
        // The type byte sits at offset 0, so seven zeros bring the number to offset 8.
        QTest::newRow("double padded to 8") << EncodableValue(2.5) << hex("06 00000000000000 0000000000000440");
        // The list's type and count, the integer with its type byte and the double's own type byte
        // fill offsets 0 to 7, so the double starts at 8 with no padding.
        QTest::newRow("double already aligned in list")
            << EncodableValue(EncodableList{1, 0.5}) << hex("0c 02 03 01000000 06 000000000000e03f");
        QTest::newRow("double infinity") << EncodableValue(std::numeric_limits<double>::infinity()) << QByteArray();
        QTest::newRow("empty text") << EncodableValue(QString()) << hex("07 00");
        // The size counts UTF-8 bytes and not characters: two characters, 2 + 3 = 5 bytes.
        QTest::newRow("utf-8 text") << EncodableValue(QStringLiteral("é✓")) << hex("07 05 c3a9 e29c93");
        // 300 does not fit in one byte, and 70000 in the next row does not fit in two, so the two
        // rows reach both longer size forms.
        QTest::newRow("text with 2-byte size") << EncodableValue(QString(300, QLatin1Char('x'))) << QByteArray();
        QTest::newRow("text with 4-byte size") << EncodableValue(QString(70000, QLatin1Char('y'))) << QByteArray();
        QTest::newRow("bytes") << EncodableValue(QByteArray("\x00\x01\xff", 3)) << hex("08 03 0001ff");
        // Typed lists pad after the count: type and count take two bytes, so two zeros lead to
        // offset 4. Lists of 8-byte items need six.
        QTest::newRow("int32 list padded to 4")
            << EncodableValue(Int32List{1, -1}) << hex("09 02 0000 01000000 ffffffff");
        QTest::newRow("int64 list padded to 8")
            << EncodableValue(Int64List{5}) << hex("0a 01 000000000000 0500000000000000");
        QTest::newRow("float32 list") << EncodableValue(Float32List{1.0f}) << hex("0e 01 0000 0000803f");
        QTest::newRow("float64 list") << EncodableValue(Float64List{1.0, -2.0})
                                      << hex("0b 02 000000000000 000000000000f03f 00000000000000c0");
        // The padding is written even when no items follow.
        QTest::newRow("empty typed list") << EncodableValue(Float64List{}) << hex("0b 00 000000000000");
        QTest::newRow("empty list") << EncodableValue(EncodableList{}) << hex("0c 00");
        QTest::newRow("empty map") << EncodableValue(EncodableMap{}) << hex("0d 00");
        QTest::newRow("map with non-text keys")
            << EncodableValue(EncodableMap{{1, "a"}, {nullptr, true}}) << QByteArray();
        QTest::newRow("long list") << EncodableValue(EncodableList(1000, EncodableValue(false))) << QByteArray();
        QTest::newRow("nesting 200 deep") << nested(200) << QByteArray();
        QTest::newRow("every kind nested") << richMessage() << QByteArray();
    }

    void roundTrip()
    {
        QFETCH(EncodableValue, value);
        QFETCH(QByteArray, wire);
        const QByteArray encoded = StandardMessageCodec::encodeMessage(value);
        if (!wire.isEmpty())
            QCOMPARE(encoded.toHex(' '), wire.toHex(' '));
        // The decoder reads from the tight buffer and not from the encoder's own array, which may
        // have spare room behind its end.
        const ExactBuffer exact(encoded);
        const auto decoded = StandardMessageCodec::decodeMessage(exact.bytes);
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QVERIFY2(*decoded.value == value, qPrintable(toDebugText(*decoded.value)));
        // Encoding the decoded value again also pins the width of each number and the order of the
        // map entries, whatever the comparison makes of them.
        QCOMPARE(StandardMessageCodec::encodeMessage(*decoded.value), encoded);
    }

    void malformedMessageIsAnError_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown type") << hex("0f");
        // Its bytes are complete, with a size of two and two digits; the type itself is what the
        // decoder refuses.
        QTest::newRow("large integer") << hex("05 02 3132");
        QTest::newRow("int32 cut short") << hex("03 0100");
        QTest::newRow("int64 cut short") << hex("04 01000000");
        QTest::newRow("double cut in padding") << hex("06 0000");
        // The number after the padding is a valid 2.5, so only the 01 among the padding bytes can
        // cause the error.
        QTest::newRow("double with non-zero padding") << hex("06 01000000000000 0000000000000440");
        QTest::newRow("text longer than message") << hex("07 05 6162");
        QTest::newRow("2-byte size cut short") << hex("07 fe 01");
        QTest::newRow("4-byte size cut short") << hex("07 ff 0100");
        // The size reads as 4294967295 with a single byte behind it. Sizes have to be held against
        // the bytes left, or a few bytes of input could ask for gigabytes.
        QTest::newRow("text of 4 GiB") << hex("07 ff ffffffff 61");
        QTest::newRow("list count beyond message") << hex("0c 05 00");
        QTest::newRow("list of 4 G elements") << hex("0c ff ffffffff 00");
        // The key is an empty text, 07 00, and the message ends where its value should start.
        QTest::newRow("map key without value") << hex("0d 01 07 00");
        QTest::newRow("map of 4 G entries") << hex("0d ff ffffffff 0000");
        QTest::newRow("int32 list too short") << hex("09 04 0000 01000000");
        // The count is 0x7fffffff, or 2147483647, and at 8 bytes an item the length no longer fits
        // in 32 bits. The two zeros complete the padding to offset 8, so it is the items that are
        // absent.
        QTest::newRow("int64 list of 2^31 items") << hex("0a ff ffffff7f 0000");
        QTest::newRow("float64 list cut in padding") << hex("0b 01 00");
        // A complete null followed by one more byte: a message must be used up to its end.
        QTest::newRow("bytes after the value") << hex("00 00");
        // Each of the 300 pairs of zero bytes becomes 0c 01, a list of one item, with a null at
        // the centre. The bytes are well formed, so only the depth limit can refuse them; 200
        // levels pass in roundTrip().
        QTest::newRow("nesting deeper than 256") << QByteArray(300 * 2, '\0').replace(QByteArray(2, '\0'), hex("0c 01")) + hex("00");
    }

    void malformedMessageIsAnError()
    {
        QFETCH(QByteArray, bytes);
        const ExactBuffer exact(bytes);
        const auto decoded = StandardMessageCodec::decodeMessage(exact.bytes);
        QVERIFY(!decoded.ok());
        QVERIFY(!decoded.error.isEmpty());
    }

    void everyTruncationIsAnError()
    {
        const QByteArray full = StandardMessageCodec::encodeMessage(richMessage());
        // Starts at 1 because a message of no bytes is valid and means null, as
        // emptyMessageIsNull() shows.
        for (qsizetype size = 1; size < full.size(); ++size) {
            const ExactBuffer exact(full.left(size));
            QVERIFY2(!StandardMessageCodec::decodeMessage(exact.bytes).ok(), qPrintable(QString::number(size)));
        }
    }

    void emptyMessageIsNull()
    {
        const auto decoded = StandardMessageCodec::decodeMessage({});
        QVERIFY(decoded.ok());
        QVERIFY(decoded.value->isNull());
    }

    void methodCallRoundTrip()
    {
        const MethodCall call{QStringLiteral("bringToFront"), richMessage()};
        const QByteArray encoded = StandardMethodCodec::encodeMethodCall(call);
        const auto decoded = StandardMethodCodec::decodeMethodCall(encoded);
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value->method, call.method);
        QVERIFY(decoded.value->arguments == call.arguments);
        // Starts at 0, unlike the loop over plain messages: with no bytes there is no method name,
        // so an empty call is an error.
        for (qsizetype size = 0; size < encoded.size(); ++size) {
            const ExactBuffer exact(encoded.left(size));
            QVERIFY(!StandardMethodCodec::decodeMethodCall(exact.bytes).ok());
        }
        // The integer 1 stands where the name belongs, followed by a null argument. Both values
        // decode, so the name's type alone is refused.
        QVERIFY(!StandardMethodCodec::decodeMethodCall(hex("03 01000000 00")).ok()); // name is not a text
    }

    void envelopes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind"); // -1: malformed
        QTest::addColumn<QString>("code");

        QTest::newRow("success without value") << StandardMethodCodec::encodeSuccessEnvelope() << int(MethodResult::Kind::Success) << QString();
        QTest::newRow("success with value") << StandardMethodCodec::encodeSuccessEnvelope(richMessage()) << int(MethodResult::Kind::Success) << QString();
        QTest::newRow("error with message and details")
            << StandardMethodCodec::encodeErrorEnvelope("denied", "No.", EncodableList{1}) << int(MethodResult::Kind::Error) << "denied";
        QTest::newRow("error without message") << StandardMethodCodec::encodeErrorEnvelope("x") << int(MethodResult::Kind::Error) << "x";
        QTest::newRow("empty reply") << QByteArray() << int(MethodResult::Kind::NotImplemented) << QString();
        QTest::newRow("unknown reply kind") << hex("02 00") << -1 << QString();
        // Success always carries a value, if only a null: 00 alone is too short, 00 00 is
        // complete, and the row with three zeros has one byte too many.
        QTest::newRow("success without its value") << hex("00") << -1 << QString();
        // After the error byte come the integer 1, a null message and null details, so the code's
        // type is the only thing wrong.
        QTest::newRow("error code not a text") << hex("01 03 01000000 00 00") << -1 << QString();
        // The code "x" is complete, but the message and the details must be present too, even when
        // they are null.
        QTest::newRow("error cut after code") << hex("01 07 01 78") << -1 << QString();
        QTest::newRow("bytes after the reply") << hex("00 00 00") << -1 << QString();
    }

    void envelopes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, code);
        const ExactBuffer exact(bytes);
        const auto decoded = StandardMethodCodec::decodeEnvelope(exact.bytes);
        // A malformed reply has no value to look at, so the row ends here.
        if (kind < 0) {
            QVERIFY(!decoded.ok());
            return;
        }
        QVERIFY2(decoded.ok(), qPrintable(decoded.error));
        QCOMPARE(int(decoded.value->kind), kind);
        QCOMPARE(decoded.value->errorCode, code);
    }
};

QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
