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
        while (m_pending.size() >= kMaxPending)
            dropOldestExcept(std::nullopt);
        Pending fresh;
        fresh.chunks.resize(count);
        it = m_pending.insert(id, fresh);
    }
    if (it->chunks.size() != count)
        return false;
    // The whole message, shared rather than copied; its header is skipped
    // when the picture is joined (one copy of the data in all).
    const qsizetype grows = message.size() - it->chunks[index].size();
    // Older pictures give way to this one; a picture that alone would hold
    // more than the bound is given up.
    while (m_heldBytes + grows > kMaxHeldBytes && m_pending.size() > 1)
        dropOldestExcept(id);
    it = m_pending.find(id); // erasing others may move the entry
    if (m_heldBytes + grows > kMaxHeldBytes) {
        m_heldBytes -= it->bytes;
        m_pending.erase(it);
        return false;
    }
    QByteArray &slot = it->chunks[index];
    if (slot.isEmpty()) // a stored message is never empty: it holds its header
        ++it->filled;
    slot = message;
    it->bytes += grows;
    m_heldBytes += grows;
    if (it->filled < count)
        return false;
    qsizetype total = 0;
    for (const QByteArray &c : std::as_const(it->chunks))
        total += c.size() - 12;
    QByteArray picture;
    picture.reserve(total);
    for (const QByteArray &c : std::as_const(it->chunks))
        picture.append(QByteArrayView(c).sliced(12));
    m_heldBytes -= it->bytes;
    m_pending.erase(it);
    for (auto p = m_pending.begin(); p != m_pending.end();) {
        if (p.key() < id) {
            m_heldBytes -= p->bytes;
            p = m_pending.erase(p);
        } else {
            ++p;
        }
    }
    m_last = std::move(picture);
    m_width = width;
    m_height = height;
    return true;
}

void DesktopFrameAssembler::dropOldestExcept(std::optional<quint32> keep)
{
    auto oldest = m_pending.end();
    for (auto p = m_pending.begin(); p != m_pending.end(); ++p) {
        if (p.key() != keep && (oldest == m_pending.end() || p.key() < oldest.key()))
            oldest = p;
    }
    if (oldest == m_pending.end())
        return;
    m_heldBytes -= oldest->bytes;
    m_pending.erase(oldest);
}

void DesktopFrameAssembler::reset()
{
    m_pending.clear();
    m_heldBytes = 0;
    m_last.reset();
    m_width = 0;
    m_height = 0;
}
