#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A JSON text read straight from its bytes into a flat list of values, for
// replies that are read into records once and then dropped. It accepts and
// refuses what QJsonDocument::fromJson does (one value of any type, at most
// 1,024 levels deep, UTF-8 only) and reads to the same values: duplicate
// keys keep the last value, members are walked in key order. Texts are
// decoded only when asked for; keys are compared as bytes.
//
// FlatJsonValue, FlatJsonObject and FlatJsonArray read like QJsonValue,
// QJsonObject and QJsonArray, so that one reader body serves both. They
// point into their FlatJson and must not outlive it.

class FlatJsonValue;
class FlatJsonObject;
class FlatJsonArray;

namespace flatjson {

struct Node {
    enum Kind : quint8 { Null, False, True, Number, String, Array, Object };
    enum Flag : quint8 {
        Escaped = 1,      // text: holds a backslash escape
        NonAscii = 2,     // text: holds a byte of 0x80 or above
        Duplicates = 4,   // object: a key occurs more than once
        Integer = 8,      // number: a whole number written without point or exponent, in `integer`
    };
    static constexpr quint32 inKeyOrder = 0xffffffffu;

    Kind kind = Null;
    quint8 flags = 0;
    // Text: bytes between the quotes. Array: items. Object: distinct keys.
    quint32 size = 0;
    union {
        struct {
            // Text: where its bytes start. Object: first entry of its key
            // order in `order`, or inKeyOrder when the members already are.
            quint32 offset;
            // Array and object: the node after its last member.
            quint32 next;
        } span;
        double number;
        qint64 integer;
    };
};

struct Data {
    QByteArray bytes;
    std::vector<Node> nodes;
    std::vector<quint32> order; // key node indices of objects not written in key order
};

} // namespace flatjson

class FlatJsonValue {
public:
    FlatJsonValue() = default; // undefined, as QJsonObject::value of a missing key

    QJsonValue::Type type() const;
    bool isUndefined() const { return !m_data; }
    bool isNull() const { return kindIs(flatjson::Node::Null); }
    bool isBool() const { return kindIs(flatjson::Node::False) || kindIs(flatjson::Node::True); }
    bool isDouble() const { return kindIs(flatjson::Node::Number); }
    bool isString() const { return kindIs(flatjson::Node::String); }
    bool isArray() const { return kindIs(flatjson::Node::Array); }
    bool isObject() const { return kindIs(flatjson::Node::Object); }

    bool toBool(bool fallback = false) const { return isBool() ? kindIs(flatjson::Node::True) : fallback; }
    double toDouble(double fallback = 0) const
    {
        if (!isDouble())
            return fallback;
        return node().flags & flatjson::Node::Integer ? double(node().integer) : node().number;
    }
    QString toString() const; // empty unless a text
    // Appends the text to `out`; nothing unless a text.
    void appendText(QString &out) const;
    // True when the value is a text equal to `text`; nothing is decoded
    // for a text without escapes.
    bool textEquals(QLatin1StringView text) const;
    FlatJsonObject toObject() const; // empty unless an object
    FlatJsonArray toArray() const;   // empty unless a list
    QJsonValue toQJsonValue() const;

private:
    friend class FlatJson;
    friend class FlatJsonObject;
    friend class FlatJsonArray;
    FlatJsonValue(const flatjson::Data *data, quint32 index) : m_data(data), m_index(index) {}
    const flatjson::Node &node() const { return m_data->nodes[m_index]; }
    bool kindIs(flatjson::Node::Kind k) const { return m_data && node().kind == k; }

    const flatjson::Data *m_data = nullptr;
    quint32 m_index = 0;
};

class FlatJsonObject {
public:
    class const_iterator {
    public:
        QString key() const;
        // The key as QJsonObject tells keys apart: key() reads a raw
        // leading U+FEFF away, as QJsonObject's key texts do.
        QString distinctKey() const;
        FlatJsonValue value() const;
        const_iterator &operator++();
        bool operator==(const const_iterator &other) const { return m_pos == other.m_pos; }

    private:
        friend class FlatJsonObject;
        const_iterator(const flatjson::Data *data, quint32 object, quint32 pos);
        const flatjson::Data *m_data = nullptr;
        quint32 m_object = 0;
        quint32 m_pos = 0;
        quint32 m_key = 0; // the key node of member m_pos
    };

    FlatJsonObject() = default;

    // The member's value; undefined when there is none.
    FlatJsonValue value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const { return !value(key).isUndefined(); }
    qsizetype size() const { return m_data ? qsizetype(node().size) : 0; }
    bool isEmpty() const { return size() == 0; }
    // Members in key order, one per distinct key.
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    QJsonObject toQJsonObject() const;

private:
    friend class FlatJsonValue;
    friend class FlatJson;
    FlatJsonObject(const flatjson::Data *data, quint32 index) : m_data(data), m_index(index) {}
    const flatjson::Node &node() const { return m_data->nodes[m_index]; }

    const flatjson::Data *m_data = nullptr;
    quint32 m_index = 0;
};

class FlatJsonArray {
public:
    class const_iterator {
    public:
        FlatJsonValue operator*() const { return FlatJsonValue(m_data, m_index); }
        const_iterator &operator++();
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class FlatJsonArray;
        const_iterator(const flatjson::Data *data, quint32 index) : m_data(data), m_index(index) {}
        const flatjson::Data *m_data = nullptr;
        quint32 m_index = 0;
    };

    FlatJsonArray() = default;

    qsizetype size() const { return m_data ? qsizetype(m_data->nodes[m_index].size) : 0; }
    bool isEmpty() const { return size() == 0; }
    const_iterator begin() const;
    const_iterator end() const;
    QJsonArray toQJsonArray() const;

private:
    friend class FlatJsonValue;
    FlatJsonArray(const flatjson::Data *data, quint32 index) : m_data(data), m_index(index) {}

    const flatjson::Data *m_data = nullptr;
    quint32 m_index = 0;
};

// Why a text was refused and where.
struct FlatJsonError {
    enum Kind { None, Syntax, BadNumber, BadEscape, BadUtf8, Unterminated, TooDeep, TooLarge, TrailingText };
    Kind kind = None;
    qsizetype offset = 0;
};

class FlatJson {
public:
    // Reads one JSON value (of any type) with optional blanks around it and
    // an optional leading byte-order mark; none when the text is not JSON.
    // `maxDepth` levels of lists and objects are read, as many as
    // QJsonDocument reads by default.
    static std::optional<FlatJson> read(QByteArray bytes, FlatJsonError *error = nullptr, int maxDepth = 1024);

    FlatJsonValue root() const { return FlatJsonValue(m_data.get(), 0); }

private:
    FlatJson() = default;
    std::shared_ptr<const flatjson::Data> m_data; // shared: copies are cheap and point to the same values
};

// The same value as a QJsonValue, QJsonObject or QJsonArray, for members
// a record keeps as JSON or reads with a Qt-only reader (record_json.h has
// the Qt types' own).
inline QJsonValue toQJson(const FlatJsonValue &v) { return v.toQJsonValue(); }
inline QJsonObject toQJson(const FlatJsonObject &o) { return o.toQJsonObject(); }
inline QJsonArray toQJson(const FlatJsonArray &a) { return a.toQJsonArray(); }
