#include "app/live/desktop_frame_assembler.h"

#include <QtEndian>

bool DesktopFrameAssembler::assembleDesktopFrame(const QByteArray &message)
{
    if (message.size() <= 12)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(message.constData());
    const quint32 id = qFromLittleEndian<quint32>(bytes);
    const int index = qFromLittleEndian<quint16>(bytes + 4);
    const int count = qFromLittleEndian<quint16>(bytes + 6);
    const int width = qFromLittleEndian<quint16>(bytes + 8);
    const int height = qFromLittleEndian<quint16>(bytes + 10);
    if (count == 0 || count > kMaxChunks || index >= count)
        return false;
    auto it = m_pending.find(id);
    if (it == m_pending.end()) {
        while (m_pending.size() >= kMaxPending) {
            quint32 oldest = m_pending.begin().key();
            for (auto p = m_pending.cbegin(); p != m_pending.cend(); ++p)
                oldest = qMin(oldest, p.key());
            m_pending.remove(oldest);
        }
        Pending fresh;
        fresh.chunks.resize(count);
        it = m_pending.insert(id, fresh);
    }
    if (it->chunks.size() != count)
        return false;
    // The whole message, shared rather than copied; its header is skipped
    // when the picture is joined (one copy of the data in all).
    QByteArray &slot = it->chunks[index];
    if (slot.isEmpty()) // a stored message is never empty: it holds its header
        ++it->filled;
    slot = message;
    if (it->filled < count)
        return false;
    qsizetype total = 0;
    for (const QByteArray &c : std::as_const(it->chunks))
        total += c.size() - 12;
    QByteArray picture;
    picture.reserve(total);
    for (const QByteArray &c : std::as_const(it->chunks))
        picture.append(QByteArrayView(c).sliced(12));
    m_pending.erase(it);
    for (auto p = m_pending.begin(); p != m_pending.end();) {
        if (p.key() < id)
            p = m_pending.erase(p);
        else
            ++p;
    }
    m_last = std::move(picture);
    m_width = width;
    m_height = height;
    return true;
}

void DesktopFrameAssembler::reset()
{
    m_pending.clear();
    m_last.reset();
    m_width = 0;
    m_height = 0;
}
