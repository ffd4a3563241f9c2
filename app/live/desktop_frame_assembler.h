#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

// Joins the binary chunks of the "frames" channel (a secure desktop's
// pictures): a 12-byte little-endian header (picture id u32, index u16,
// count u16 of 1..400, width u16, height u16), then the data. At most
// kMaxPending pictures and kMaxHeldBytes of their chunks are held incomplete.
class DesktopFrameAssembler {
public:
    static constexpr int kMaxChunks = 400;
    static constexpr int kMaxPending = 8;
    static constexpr qsizetype kMaxHeldBytes = 48 * 1024 * 1024;

    // True when this chunk completed a picture.
    bool assembleDesktopFrame(const QByteArray &message);
    void reset();

    const std::optional<QByteArray> &lastPicture() const { return m_last; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int pendingCount() const { return int(m_pending.size()); }
    qsizetype heldBytes() const { return m_heldBytes; }

private:
    struct Pending {
        QList<QByteArray> chunks; // whole messages, header included
        int filled = 0;
        qsizetype bytes = 0; // of the messages in chunks
    };
    void dropOldestExcept(std::optional<quint32> keep);

    QHash<quint32, Pending> m_pending;
    qsizetype m_heldBytes = 0;
    std::optional<QByteArray> m_last;
    int m_width = 0;
    int m_height = 0;
};
