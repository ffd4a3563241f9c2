#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

// A listener registration on one realtime socket: the signal connections
// that hand its frames, errors and end to the channel. Cancelling cuts them
// all, so a replaced socket's late events never reach the store.
class RealtimeSubscription {
public:
    RealtimeSubscription() = default;
    RealtimeSubscription(RealtimeSubscription &&other) noexcept : m_connections(std::move(other.m_connections)) {}
    RealtimeSubscription &operator=(RealtimeSubscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_connections = std::move(other.m_connections);
        }
        return *this;
    }
    RealtimeSubscription(const RealtimeSubscription &) = delete;
    RealtimeSubscription &operator=(const RealtimeSubscription &) = delete;
    ~RealtimeSubscription() { cancel(); }

    void add(QMetaObject::Connection connection) { m_connections.append(connection); }

    void cancel()
    {
        for (const auto &c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
    }

    bool isActive() const { return !m_connections.isEmpty(); }

private:
    QList<QMetaObject::Connection> m_connections;
};
