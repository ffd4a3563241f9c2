#pragma once

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// Puts together the still pictures a relay-mode child sends as Base64
// chunks ("op":"f"), acknowledges each complete one and keeps the newest.
// At most kMaxPending pictures are held incomplete: a child that starts
// pictures without finishing them cannot grow the parent's memory.
class RelayFrameAssembler {
public:
    static constexpr int kMaxChunks = 200;
    static constexpr int kMaxPending = 8;

    using SendAck = std::function<void(const QVariantMap &)>;
    explicit RelayFrameAssembler(SendAck sendAck) : m_sendAck(std::move(sendAck)) {}

    // True when an error was recorded or a new picture is in lastFrame().
    bool acceptRelayMessage(const QVariantMap &message);

    const std::optional<QByteArray> &lastFrame() const { return m_lastFrame; }
    const std::optional<QSizeF> &frameSize() const { return m_frameSize; }
    const std::optional<QString> &error() const { return m_error; }
    int pendingCount() const { return int(m_pending.size()); }

private:
    SendAck m_sendAck;
    struct Pending {
        QStringList chunks;
        QList<bool> have;
        int filled = 0;
    };
    QHash<qint64, Pending> m_pending;
    std::optional<QByteArray> m_lastFrame;
    std::optional<QSizeF> m_frameSize;
    std::optional<QString> m_error;
};

// A JSON value as an exact integer, when it is one.
std::optional<qint64> exactInteger(const QVariant &value);
