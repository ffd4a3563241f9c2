#include "app/live/relay_frame_assembler.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

std::optional<qint64> exactInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

namespace {

bool isNumber(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
           t == QMetaType::ULongLong;
}

QString codeText(const QVariantMap &message)
{
    if (!message.contains(QStringLiteral("code")))
        return QStringLiteral("null");
    const QVariant code = message.value(QStringLiteral("code"));
    if (code.typeId() == QMetaType::QString)
        return code.toString();
    if (const auto i = exactInteger(code))
        return QString::number(*i);
    const QJsonValue json = QJsonValue::fromVariant(code);
    if (json.isNull() || json.isUndefined())
        return QStringLiteral("null");
    if (json.isBool())
        return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (json.isDouble())
        return QString::number(json.toDouble());
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    return code.toString();
}

} // namespace

bool RelayFrameAssembler::acceptRelayMessage(const QVariantMap &message)
{
    const QString op = message.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("err")) {
        m_error = codeText(message);
        return true;
    }
    if (op != QLatin1String("f"))
        return false;
    const auto id = exactInteger(message.value(QStringLiteral("id")));
    const auto index = exactInteger(message.value(QStringLiteral("i")));
    const auto count = exactInteger(message.value(QStringLiteral("n")));
    const QVariant data = message.value(QStringLiteral("d"));
    if (!id || !index || !count || data.typeId() != QMetaType::QString)
        return false;
    if (*count < 1 || *count > kMaxChunks || *index < 0 || *index >= *count)
        return false;
    auto it = m_pending.find(*id);
    if (it == m_pending.end()) {
        // A new picture beyond the bound pushes out the oldest incomplete one.
        while (m_pending.size() >= kMaxPending) {
            qint64 oldest = m_pending.begin().key();
            for (auto p = m_pending.cbegin(); p != m_pending.cend(); ++p)
                oldest = qMin(oldest, p.key());
            m_pending.remove(oldest);
        }
        Pending fresh;
        fresh.chunks.resize(*count);
        fresh.have.resize(*count, false);
        it = m_pending.insert(*id, fresh);
    }
    if (it->chunks.size() != *count)
        return false;
    it->chunks[*index] = data.toString();
    if (!it->have[*index]) {
        it->have[*index] = true;
        ++it->filled;
    }
    if (it->filled < *count)
        return false;
    const QStringList chunks = it->chunks;
    m_pending.erase(it);
    for (auto p = m_pending.begin(); p != m_pending.end();) {
        if (p.key() < *id)
            p = m_pending.erase(p);
        else
            ++p;
    }
    m_sendAck({{QStringLiteral("lite"), 1}, {QStringLiteral("op"), QStringLiteral("ack")}, {QStringLiteral("id"), *id}});
    qsizetype total = 0;
    for (const QString &c : chunks)
        total += c.size();
    QByteArray text;
    text.reserve(total);
    for (const QString &c : chunks)
        text.append(c.toLatin1());
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    m_lastFrame = std::move(*decoded);
    const QVariant w = message.value(QStringLiteral("w"));
    const QVariant h = message.value(QStringLiteral("h"));
    if (isNumber(w) && isNumber(h) && w.toDouble() > 0 && h.toDouble() > 0)
        m_frameSize = QSizeF(w.toDouble(), h.toDouble());
    return true;
}
