/*
 * Widens either stored integer to 64 bits and renders values as readable text. toDebugText picks a
 * form by the stored type and calls itself for the elements of lists and maps, so nested values
 * come out in the same notation.
 */
#include "engine/encodable_value.h"

#include <QStringList>

std::int64_t EncodableValue::toInt64() const
{
    if (const auto *v = getIf<std::int32_t>())
        return *v;
    if (const auto *v = getIf<std::int64_t>())
        return *v;
    return 0;
}

namespace {

// Serves the four typed number lists; byte lists are shown as hex instead.
template <typename List>
QString numbersText(const List &list)
{
    QStringList parts;
    for (const auto &item : list)
        parts << QString::number(item);
    return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

} // namespace

QString toDebugText(const EncodableValue &value)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QStringLiteral("null");
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("true") : QStringLiteral("false");
            } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>
                                 || std::is_same_v<T, double>) {
                // Doubles get Qt's default six significant digits: 1234567.0 shows as 1.23457e+06,
                // and 2.0 shows as 2, just like the integer. Equal texts therefore do not prove
                // equal values.
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, QString>) {
                return QLatin1Char('"') + v + QLatin1Char('"');
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return QStringLiteral("bytes(%1)").arg(QString::fromLatin1(v.toHex()));
            } else if constexpr (std::is_same_v<T, EncodableList>) {
                QStringList parts;
                for (const auto &item : v)
                    parts << toDebugText(item);
                return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
            } else if constexpr (std::is_same_v<T, EncodableMap>) {
                QStringList parts;
                // Keys come sorted by kind first, in the order of the Storage variant, then by
                // value: the integer 5 stands before the text "a".
                for (const auto &[key, item] : v)
                    parts << toDebugText(key) + QLatin1String(": ") + toDebugText(item);
                return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
            } else {
                return numbersText(v);
            }
        },
        value.storage());
}
