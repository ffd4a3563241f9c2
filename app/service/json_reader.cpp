/*
 * Parses JSON bytes in one recursive pass into a list of nodes, and answers queries from that list
 * through light views. FlatJson::read takes over the bytes, lets Parser fill `nodes` and `order`,
 * and hands them out as shared read-only data. A container's node comes directly before those of
 * its contents, and an object's contents alternate key and value; `span.next` lets walks jump over
 * a nested value. Text nodes hold offsets into the bytes, so the decoders need no error path:
 * Parser has already checked escapes and UTF-8.
 */
#include "app/service/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using flatjson::Data;
using flatjson::Node;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence at s (at most `left` bytes), or
// 0: overlong forms, surrogates and code points above U+10FFFF are refused.
int utf8Length(const unsigned char *s, qsizetype left)
{
    const unsigned char c = s[0];
    int n;
    // These bound the second byte alone, where the special cases show: e0 80 80 would be an
    // overlong U+0000, ed a0 80 the surrogate U+D800, and f4 90 80 80 would be U+110000.
    unsigned char lo = 0x80, hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0)
            lo = 0xa0;
        else if (c == 0xed)
            hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0)
            lo = 0x90;
        else if (c == 0xf4)
            hi = 0x8f;
    } else {
        return 0;
    }
    // The length is tested first, so that a sequence cut off by the end of the input is refused
    // before s[1] is read.
    if (left < n || s[1] < lo || s[1] > hi)
        return 0;
    for (int i = 2; i < n; ++i) {
        if (s[i] < 0x80 || s[i] > 0xbf)
            return 0;
    }
    return n;
}

// The text between the quotes written to `d` as UTF-16 (at most `size`
// units: never more than bytes), escapes resolved as QJsonDocument does: an
// unknown escape stands for the byte after the backslash read as Latin-1
// (also one of 0x80 or above), and each \uXXXX for one UTF-16
// unit, so that surrogates pair up or stay alone as written. The bytes were
// checked when read. Returns the number of units.
qsizetype decodeInto(char16_t *d, const char *s, quint32 size, quint8 flags)
{
    char16_t *const start = d;
    const char *const end = s + size;
    if (!(flags & (Node::Escaped | Node::NonAscii))) {
        while (s < end)
            *d++ = static_cast<unsigned char>(*s++);
        return d - start;
    }
    while (s < end) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\\') {
            const char e = s[1];
            s += 2;
            switch (e) {
            case 'b': *d++ = u'\b'; break;
            case 'f': *d++ = u'\f'; break;
            case 'n': *d++ = u'\n'; break;
            case 'r': *d++ = u'\r'; break;
            case 't': *d++ = u'\t'; break;
            case 'u':
                *d++ = char16_t((hexDigit(s[0]) << 12) | (hexDigit(s[1]) << 8) | (hexDigit(s[2]) << 4) | hexDigit(s[3]));
                s += 4;
                break;
            default: *d++ = char16_t(static_cast<unsigned char>(e)); break;
            }
        } else if (c < 0x80) {
            *d++ = c;
            ++s;
        } else {
            const int n = utf8Length(reinterpret_cast<const unsigned char *>(s), end - s);
            // The mask keeps the payload bits of the lead byte: five for n = 2, four for 3, three
            // for 4. For e2 82 ac, `cp` goes from 0x2 to 0x82 to 0x20ac.
            char32_t cp = c & (0x7f >> n);
            for (int i = 1; i < n; ++i)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
            s += n;
            // Code points above U+FFFF take a surrogate pair: U+1F600 less 0x10000 is 0xf600,
            // whose upper bits 0x3d give 0xd83d and whose lower ten bits 0x200 give 0xde00.
            if (cp >= 0x10000) {
                *d++ = char16_t(0xd800 + ((cp - 0x10000) >> 10));
                *d++ = char16_t(0xdc00 + ((cp - 0x10000) & 0x3ff));
            } else {
                *d++ = char16_t(cp);
            }
        }
    }
    return d - start;
}

// Takes the cheapest decoder the flags allow. With escapes the string is first made as long as the
// bytes, then cut to the units written. A raw leading U+FEFF is dropped in the fromUtf8 branch but
// kept by decodeInto.
QString decodeText(const char *s, quint32 size, quint8 flags)
{
    if (!(flags & (Node::Escaped | Node::NonAscii)))
        return QString::fromLatin1(s, size);
    if (!(flags & Node::Escaped))
        return QString::fromUtf8(s, size);
    QString out(size, Qt::Uninitialized);
    out.resize(decodeInto(reinterpret_cast<char16_t *>(out.data()), s, size, flags));
    return out;
}

// A key as QJsonObject tells keys apart: every character, also a leading
// U+FEFF, which QString::fromUtf8 (and so QJsonObject's key texts) drops.
QString decodeKey(const char *s, quint32 size, quint8 flags)
{
    QString out(size, Qt::Uninitialized);
    out.resize(decodeInto(reinterpret_cast<char16_t *>(out.data()), s, size, flags));
    return out;
}

// A key node's bytes equal `key`. Plain ASCII keys are compared as bytes;
// others are decoded first.
bool keyEquals(const Data &data, const Node &k, QLatin1StringView key)
{
    const char *s = data.bytes.constData() + k.span.offset;
    if (!(k.flags & (Node::Escaped | Node::NonAscii)))
        return k.size == quint32(key.size()) && std::memcmp(s, key.data(), k.size) == 0;
    return decodeKey(s, k.size, k.flags) == key;
}

// Key order as QJsonObject keeps it: by UTF-16 units.
int compareKeys(const Data &data, const Node &a, const Node &b)
{
    const char *sa = data.bytes.constData() + a.span.offset;
    const char *sb = data.bytes.constData() + b.span.offset;
    // ASCII bytes sort as their UTF-16 units do, so memcmp is enough unless either key needs
    // decoding. A key that is the beginning of the other comes first: "ab" before "abc".
    if (!((a.flags | b.flags) & (Node::Escaped | Node::NonAscii))) {
        const int c = std::memcmp(sa, sb, std::min(a.size, b.size));
        return c ? c : (a.size < b.size ? -1 : a.size > b.size ? 1 : 0);
    }
    return decodeKey(sa, a.size, a.flags).compare(decodeKey(sb, b.size, b.flags));
}

// Index after the value at `index` and everything nested in it. Other kinds step by one, as
// `span.next` is 0 for a text and the union holds the number itself for a number. Called with a
// key's index plus one, it yields the next key.
quint32 nextSibling(const Data &data, quint32 index)
{
    const Node &n = data.nodes[index];
    return n.kind == Node::Array || n.kind == Node::Object ? n.span.next : index + 1;
}

// Recursive descent: value() calls object() or array(), whose sequence() leads back to value(). A
// false return has `error` set by fail() and is passed straight up, leaving a half-filled Data
// that read() drops. push() may move the node list, so a container is remembered by index, not by
// reference, while its contents are read.
class Parser {
public:
    Parser(Data &data, int maxDepth) : m_data(data), m_maxDepth(maxDepth), m_begin(data.bytes.constData()), m_p(m_begin), m_end(m_begin + data.bytes.size()) {}

    bool run()
    {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xef\xbb\xbf", 3) == 0)
            m_p += 3;
        skipBlanks();
        if (!value(0))
            return false;
        skipBlanks();
        if (m_p != m_end)
            return fail(FlatJsonError::TrailingText);
        return true;
    }

    FlatJsonError error;

private:
    bool fail(FlatJsonError::Kind kind)
    {
        error = FlatJsonError{kind, m_p - m_begin};
        return false;
    }

    void skipBlanks()
    {
        while (m_p < m_end && isBlank(*m_p))
            ++m_p;
    }

    quint32 push(Node::Kind kind)
    {
        Node n;
        n.kind = kind;
        n.span = {0, 0};
        m_data.nodes.push_back(n);
        return quint32(m_data.nodes.size() - 1);
    }

    bool literal(const char *word, std::size_t length, Node::Kind kind)
    {
        if (std::size_t(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0)
            return fail(FlatJsonError::Syntax);
        m_p += length;
        push(kind);
        return true;
    }

    bool value(int depth)
    {
        if (m_p >= m_end)
            return fail(FlatJsonError::Unterminated);
        switch (*m_p) {
        // The outermost container is level 1, so with a limit of 1,024 the 1,025th nested level is
        // refused. The limit also bounds the recursion.
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return text();
        case 't': return literal("true", 4, Node::True);
        case 'f': return literal("false", 5, Node::False);
        case 'n': return literal("null", 4, Node::Null);
        default: return number();
        }
    }

    // The number as QJsonDocument scans it (a leading point or a point
    // without digits after it is taken) and then converts it: a value too
    // large or too small for a double is refused.
    bool number()
    {
        const char *start = m_p;
        const char *p = m_p;
        bool negative = false;
        if (p < m_end && *p == '-') {
            negative = true;
            ++p;
        }
        const char *digits = p;
        if (p < m_end && *p == '0') {
            ++p;
        } else {
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        const char *digitsEnd = p;
        bool plain = true;
        if (p < m_end && *p == '.') {
            plain = false;
            ++p;
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            plain = false;
            ++p;
            if (p < m_end && (*p == '-' || *p == '+'))
                ++p;
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
        }
        m_p = p;
        // As QJsonDocument: a whole number that fits is kept as one (a
        // double would lose digits beyond 2^53), anything else as a double.
        if (plain && digitsEnd > digits && digitsEnd - digits <= 19) {
            // At most nineteen digits get here, and 9999999999999999999 is below 2^64, so the sum
            // cannot wrap.
            quint64 n = 0;
            for (const char *q = digits; q < digitsEnd; ++q)
                n = n * 10 + quint64(*q - '0');
            // The negative range reaches one further: -9223372036854775808 is kept here, while the
            // same digits without the sign go on to the double below. The sign is applied as
            // unsigned `0 - n`, since negating that value as a qint64 would overflow.
            const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
            if (n <= limit) {
                Node &node = m_data.nodes[push(Node::Number)];
                node.flags = Node::Integer;
                node.integer = negative ? qint64(0 - n) : qint64(n);
                return true;
            }
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(start, p, d);
        // from_chars has to consume exactly what was scanned: for "1e" it stops after the 1, short
        // of `p`. "1e400" fails as out of range, and a character that starts no value leaves `p ==
        // start`.
        if (ec != std::errc() || end != p || p == start)
            return fail(FlatJsonError::BadNumber);
        Node &node = m_data.nodes[push(Node::Number)];
        // So is any other whole value within the range of qint64 ("1.0",
        // "1e2", "-0.0"); the rest stays a double.
        constexpr double limit = 9223372036854775808.0; // 2^63
        // The range is tested before the cast, as converting a double outside qint64 is undefined.
        // The upper bound is exclusive because 2^63 itself does not fit.
        if (std::trunc(d) == d && d >= -limit && d < limit) {
            node.flags = Node::Integer;
            node.integer = qint64(d);
        } else {
            node.number = d;
        }
        return true;
    }

    // Checks and measures a text without decoding it, for keys and string values alike. The flags
    // gathered on the way tell the decoders which shortcut holds.
    bool text()
    {
        ++m_p; // the opening quote
        const char *start = m_p;
        quint8 flags = 0;
        for (;;) {
            if (m_p >= m_end)
                return fail(FlatJsonError::Unterminated);
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"')
                break;
            // The backslash and the byte after it are skipped together, so an escaped quote does
            // not end the text. When that byte begins a UTF-8 sequence, the continuation byte left
            // behind is refused as BadUtf8.
            if (c == '\\') {
                flags |= Node::Escaped;
                if (m_end - m_p < 2)
                    return fail(FlatJsonError::Unterminated);
                const unsigned char e = static_cast<unsigned char>(m_p[1]);
                if (e == 'u') {
                    if (m_end - m_p < 6)
                        return fail(FlatJsonError::BadEscape);
                    for (int i = 2; i < 6; ++i) {
                        if (hexDigit(m_p[i]) < 0)
                            return fail(FlatJsonError::BadEscape);
                    }
                    m_p += 6;
                } else {
                    m_p += 2; // any other byte stands for itself, as a Latin-1 character
                }
            } else if (c >= 0x80) {
                const int n = utf8Length(reinterpret_cast<const unsigned char *>(m_p), m_end - m_p);
                if (!n)
                    return fail(FlatJsonError::BadUtf8);
                flags |= Node::NonAscii;
                m_p += n;
            } else {
                ++m_p;
            }
        }
        const quint32 i = push(Node::String);
        Node &n = m_data.nodes[i];
        n.flags = flags;
        n.size = quint32(m_p - start);
        n.span.offset = quint32(start - m_begin);
        ++m_p; // the closing quote
        return true;
    }

    // Items up to `close`, separated by commas, each read by `item`.
    template <typename Item>
    bool sequence(char close, quint32 &count, Item item)
    {
        skipBlanks();
        // An empty container is settled before the loop, so that an item is required after each
        // comma: "[1,]" is refused.
        if (m_p < m_end && *m_p == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!item())
                return false;
            ++count;
            skipBlanks();
            if (m_p >= m_end)
                return fail(FlatJsonError::Unterminated);
            if (*m_p == close) {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return fail(FlatJsonError::Syntax);
            ++m_p;
            skipBlanks();
        }
    }

    bool array(int depth)
    {
        if (depth > m_maxDepth)
            return fail(FlatJsonError::TooDeep);
        ++m_p;
        // The node goes in ahead of its items; size and `next` follow once these are read. For
        // [[1],2] the nodes are outer, inner, 1, 2, with `next` 3 for the inner list and 4 for the
        // outer.
        const quint32 self = push(Node::Array);
        quint32 count = 0;
        if (!sequence(']', count, [&] { return value(depth); }))
            return false;
        Node &n = m_data.nodes[self];
        n.size = count;
        n.span.next = quint32(m_data.nodes.size());
        return true;
    }

    // The key's node is pushed by text() and the value's directly after it, so a value sits at its
    // key's index plus one. Lookups and iterators rely on this.
    bool member(int depth)
    {
        if (m_p >= m_end)
            return fail(FlatJsonError::Unterminated);
        if (*m_p != '"')
            return fail(FlatJsonError::Syntax);
        if (!text())
            return false;
        skipBlanks();
        if (m_p >= m_end || *m_p != ':')
            return fail(m_p >= m_end ? FlatJsonError::Unterminated : FlatJsonError::Syntax);
        ++m_p;
        skipBlanks();
        return value(depth);
    }

    bool object(int depth)
    {
        if (depth > m_maxDepth)
            return fail(FlatJsonError::TooDeep);
        ++m_p;
        const quint32 self = push(Node::Object);
        quint32 count = 0;
        if (!sequence('}', count, [&] { return member(depth); }))
            return false;
        const quint32 next = quint32(m_data.nodes.size());
        Node &n = m_data.nodes[self];
        n.size = count;
        n.span.next = next;
        n.span.offset = Node::inKeyOrder;
        orderKeys(self, count);
        return true;
    }

    // Objects written in key order without repeats are walked as written;
    // others get their key order in `order`, each repeated key once, with
    // the position of its last value.
    void orderKeys(quint32 self, quint32 count)
    {
        if (count < 2)
            return;
        const std::vector<Node> &nodes = m_data.nodes;
        quint32 previous = self + 1;
        quint32 key = nextSibling(m_data, previous + 1);
        // Neighbours are compared as written, and strictly, so a repeated key also counts as out
        // of order and leads to the sort.
        bool ordered = true;
        for (quint32 i = 1; i < count && ordered; ++i) {
            ordered = compareKeys(m_data, nodes[previous], nodes[key]) < 0;
            previous = key;
            key = nextSibling(m_data, key + 1);
        }
        if (ordered)
            return;
        std::vector<quint32> &order = m_data.order;
        // Nested objects are finished before their parent, so their entries are already in `order`
        // and this object's form one unbroken run from `first`.
        const std::size_t first = order.size();
        key = self + 1;
        for (quint32 i = 0; i < count; ++i) {
            order.push_back(key);
            key = nextSibling(m_data, key + 1);
        }
        const auto begin = order.begin() + qsizetype(first);
        // The sort has to be stable, so that the last of equal keys written ends its group. For
        // {"b":1,"a":2,"b":3} the key nodes 1, 3, 5 sort to 3, 1, 5; node 1 is skipped as equal to
        // its follower, leaving 3, 5 and size 2.
        std::stable_sort(begin, order.end(), [this](quint32 a, quint32 b) {
            return compareKeys(m_data, m_data.nodes[a], m_data.nodes[b]) < 0;
        });
        // Of equal keys (adjacent, in the order written) the last stays.
        auto out = begin;
        for (auto it = begin; it != order.end(); ++it) {
            const auto following = it + 1;
            if (following != order.end() && compareKeys(m_data, m_data.nodes[*it], m_data.nodes[*following]) == 0)
                continue;
            *out++ = *it;
        }
        const quint32 distinct = quint32(out - begin);
        order.erase(out, order.end());
        Node &n = m_data.nodes[self];
        n.span.offset = quint32(first);
        // From here `size` no longer tells how many pairs follow the object's node, which is why
        // value() walks up to `span.next` instead.
        if (distinct != count) {
            n.flags |= Node::Duplicates;
            n.size = distinct;
        }
    }

    Data &m_data;
    const int m_maxDepth;
    const char *const m_begin;
    const char *m_p;
    const char *const m_end;
};

} // namespace

QJsonValue::Type FlatJsonValue::type() const
{
    if (!m_data)
        return QJsonValue::Undefined;
    switch (node().kind) {
    case Node::Null: return QJsonValue::Null;
    case Node::False:
    case Node::True: return QJsonValue::Bool;
    case Node::Number: return QJsonValue::Double;
    case Node::String: return QJsonValue::String;
    case Node::Array: return QJsonValue::Array;
    case Node::Object: return QJsonValue::Object;
    }
    return QJsonValue::Undefined;
}

QString FlatJsonValue::toString() const
{
    if (!isString())
        return QString();
    const Node &n = node();
    return decodeText(m_data->bytes.constData() + n.span.offset, n.size, n.flags);
}

// Grows `out` by the byte count, the most units decoding can give, writes in place without a
// temporary string, and trims the surplus. The data pointer is taken after the resize, which may
// move the buffer.
void FlatJsonValue::appendText(QString &out) const
{
    if (!isString())
        return;
    const Node &n = node();
    const qsizetype before = out.size();
    out.resize(before + n.size);
    const qsizetype units = decodeInto(reinterpret_cast<char16_t *>(out.data()) + before,
                                       m_data->bytes.constData() + n.span.offset, n.size, n.flags);
    out.resize(before + units);
}

bool FlatJsonValue::textEquals(QLatin1StringView text) const
{
    return isString() && keyEquals(*m_data, node(), text);
}

FlatJsonObject FlatJsonValue::toObject() const
{
    return isObject() ? FlatJsonObject(m_data, m_index) : FlatJsonObject();
}

FlatJsonArray FlatJsonValue::toArray() const
{
    return isArray() ? FlatJsonArray(m_data, m_index) : FlatJsonArray();
}

QJsonValue FlatJsonValue::toQJsonValue() const
{
    switch (type()) {
    case QJsonValue::Null: return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool: return QJsonValue(toBool());
    case QJsonValue::Double:
        return node().flags & Node::Integer ? QJsonValue(node().integer) : QJsonValue(toDouble());
    case QJsonValue::String: return QJsonValue(toString());
    case QJsonValue::Array: return toArray().toQJsonArray();
    case QJsonValue::Object: return toObject().toQJsonObject();
    case QJsonValue::Undefined: break;
    }
    return QJsonValue(QJsonValue::Undefined);
}

FlatJsonValue FlatJsonObject::value(QLatin1StringView key) const
{
    if (!m_data)
        return {};
    const Node &self = node();
    const quint32 end = self.span.next;
    const bool lastWins = self.flags & Node::Duplicates;
    // 0 can stand for "not found", as a value inside an object has at least index 2, after the
    // object and its key.
    quint32 found = 0;
    // Walks the members as written and so needs no `order`. The first match settles it unless keys
    // repeat; then the scan runs to the end and the last match stays.
    for (quint32 k = m_index + 1; k < end; k = nextSibling(*m_data, k + 1)) {
        if (keyEquals(*m_data, m_data->nodes[k], key)) {
            found = k + 1;
            if (!lastWins)
                break;
        }
    }
    return found ? FlatJsonValue(m_data, found) : FlatJsonValue();
}

// Made for position 0 or the end, so an object in key order starts at its first key node. At the
// end or without data `m_key` stays 0 and names no key; comparison looks at positions alone.
FlatJsonObject::const_iterator::const_iterator(const Data *data, quint32 object, quint32 pos)
    : m_data(data), m_object(object), m_pos(pos)
{
    if (!m_data || pos >= m_data->nodes[object].size)
        return;
    const Node &n = m_data->nodes[object];
    m_key = n.span.offset == Node::inKeyOrder ? object + 1 : m_data->order[n.span.offset + pos];
}

FlatJsonObject::const_iterator &FlatJsonObject::const_iterator::operator++()
{
    ++m_pos;
    const Node &n = m_data->nodes[m_object];
    if (m_pos < n.size)
        m_key = n.span.offset == Node::inKeyOrder ? nextSibling(*m_data, m_key + 1) : m_data->order[n.span.offset + m_pos];
    return *this;
}

QString FlatJsonObject::const_iterator::key() const
{
    const Node &k = m_data->nodes[m_key];
    return decodeText(m_data->bytes.constData() + k.span.offset, k.size, k.flags);
}

QString FlatJsonObject::const_iterator::distinctKey() const
{
    const Node &k = m_data->nodes[m_key];
    return decodeKey(m_data->bytes.constData() + k.span.offset, k.size, k.flags);
}

FlatJsonValue FlatJsonObject::const_iterator::value() const
{
    return FlatJsonValue(m_data, m_key + 1);
}

FlatJsonObject::const_iterator FlatJsonObject::begin() const
{
    return const_iterator(m_data, m_index, 0);
}

FlatJsonObject::const_iterator FlatJsonObject::end() const
{
    return const_iterator(m_data, m_index, quint32(size()));
}

QJsonObject FlatJsonObject::toQJsonObject() const
{
    QJsonObject out;
    // distinctKey() keeps apart two keys that differ just by a raw leading U+FEFF; with key() the
    // second would replace the first.
    for (auto it = begin(); it != end(); ++it)
        out.insert(it.distinctKey(), it.value().toQJsonValue());
    return out;
}

FlatJsonArray::const_iterator &FlatJsonArray::const_iterator::operator++()
{
    m_index = nextSibling(*m_data, m_index);
    return *this;
}

// An empty list has `span.next` equal to its own index plus one, so begin() equals end() at once.
// Without data both are 0.
FlatJsonArray::const_iterator FlatJsonArray::begin() const
{
    return const_iterator(m_data, m_data ? m_index + 1 : 0);
}

FlatJsonArray::const_iterator FlatJsonArray::end() const
{
    return const_iterator(m_data, m_data ? m_data->nodes[m_index].span.next : 0);
}

QJsonArray FlatJsonArray::toQJsonArray() const
{
    QJsonArray out;
    for (const FlatJsonValue item : *this)
        out.append(item.toQJsonValue());
    return out;
}

std::optional<FlatJson> FlatJson::read(QByteArray bytes, FlatJsonError *error, int maxDepth)
{
    auto data = std::make_shared<Data>();
    // Offsets, sizes and node indices are 32 bits wide. Each node takes at least one byte of
    // input, so this limit bounds the node count too, and no position in `order` can reach the
    // marker inKeyOrder.
    if (bytes.size() >= qsizetype(0xffffffffu)) {
        if (error)
            *error = FlatJsonError{FlatJsonError::TooLarge, 0};
        return std::nullopt;
    }
    data->bytes = std::move(bytes);
    // About one value in every eight bytes of a reply; the list grows when there are more.
    data->nodes.reserve(std::size_t(data->bytes.size() / 8 + 16));
    // The bytes must already be in their final place, as the parser keeps raw pointers into them.
    Parser parser(*data, maxDepth);
    const bool ok = parser.run();
    if (error)
        *error = parser.error;
    if (!ok)
        return std::nullopt;
    FlatJson json;
    json.m_data = std::move(data);
    return json;
}
