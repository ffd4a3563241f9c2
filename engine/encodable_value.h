#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <variant>
#include <vector>

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;
using Int32List = std::vector<std::int32_t>;
using Int64List = std::vector<std::int64_t>;
using Float32List = std::vector<float>;
using Float64List = std::vector<double>;

// One value of the standard message codec: null, a truth value, a 32- or
// 64-bit integer, a double, a UTF-8 text, a typed list (bytes, int32,
// int64, float32, float64), a list of values or a map of values to values.
// Byte lists are QByteArray so large payloads are shared, not copied.
class EncodableValue {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, QString, QByteArray,
                                 Int32List, Int64List, Float32List, Float64List, EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool value) : m_value(value) {}
    EncodableValue(int value) : m_value(std::int32_t(value)) {}
    EncodableValue(long value) : m_value(std::int64_t(value)) {}
    EncodableValue(long long value) : m_value(std::int64_t(value)) {}
    EncodableValue(double value) : m_value(value) {}
    EncodableValue(const char *text) : m_value(QString::fromUtf8(text)) {}
    EncodableValue(QString text) : m_value(std::move(text)) {}
    EncodableValue(QByteArray bytes) : m_value(std::move(bytes)) {}
    EncodableValue(Int32List list) : m_value(std::move(list)) {}
    EncodableValue(Int64List list) : m_value(std::move(list)) {}
    EncodableValue(Float32List list) : m_value(std::move(list)) {}
    EncodableValue(Float64List list) : m_value(std::move(list)) {}
    EncodableValue(EncodableList list) : m_value(std::move(list)) {}
    EncodableValue(EncodableMap map) : m_value(std::move(map)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    template <typename T>
    bool holds() const
    {
        return std::holds_alternative<T>(m_value);
    }

    // The stored value of type T, or nullptr when the value holds another kind.
    template <typename T>
    const T *getIf() const
    {
        return std::get_if<T>(&m_value);
    }

    // Either integer width as 64 bits; 0 when the value is not an integer.
    std::int64_t toInt64() const;

    const Storage &storage() const { return m_value; }

    friend bool operator==(const EncodableValue &a, const EncodableValue &b) { return a.m_value == b.m_value; }
    friend bool operator<(const EncodableValue &a, const EncodableValue &b) { return a.m_value < b.m_value; }

private:
    Storage m_value;
};

// Readable form for test failures and logs, e.g. {"a": [1, 2.5, null]}.
QString toDebugText(const EncodableValue &value);
