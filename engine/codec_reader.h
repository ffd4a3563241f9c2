#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

// Bounds-checked reading of an encoded message. Every read either succeeds
// or records an error and leaves the output untouched; nothing is read past
// the end of the buffer.
class CodecReader {
public:
    explicit CodecReader(const QByteArray &data) : m_data(data) {}

    bool atEnd() const { return m_pos == m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    qsizetype position() const { return m_pos; }

    bool readByte(std::uint8_t &out) { return readRaw(&out, 1); }
    bool readUInt16(std::uint16_t &out);
    bool readUInt32(std::uint32_t &out);
    // Copies `count` bytes into `out` (which must hold them).
    bool readRaw(void *out, qsizetype count)
    {
        const char *at = take(count);
        if (!at)
            return false;
        if (count > 0)
            std::memcpy(out, at, size_t(count));
        return true;
    }
    // A pointer to the next `count` bytes, which are then skipped.
    const char *take(qsizetype count)
    {
        if (count < 0 || count > remaining()) {
            fail(QStringLiteral("message ends early"));
            return nullptr;
        }
        const char *at = m_data.constData() + m_pos;
        m_pos += count;
        return at;
    }
    // Skips the zero padding up to a multiple of `alignment`.
    bool align(int alignment);
    // A size as the format writes it.
    bool readSize(std::uint32_t &out);

    bool fail(QString why);
    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    int depth = 0;

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QString m_error;
};
