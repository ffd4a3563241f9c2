#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class QTcpServer;
class QTcpSocket;

// NMEA sentences on 127.0.0.1 for a position source that connects: the
// chosen position as an RMC sentence every `intervalMs`, or nothing
// (silence); closing the connections ends the feed.
class NmeaFeed : public QObject {
    Q_OBJECT
public:
    explicit NmeaFeed(QObject *parent = nullptr);
    ~NmeaFeed() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    // "nmea:socket://127.0.0.1:<port>", the TLM_POSITION_SOURCE value.
    QString sourceSetting() const;

    // Sends the position from now on; none: silence.
    void setPosition(std::optional<std::pair<double, double>> latLon);
    void closeConnections();
    int connectionCount() const { return int(m_clients.size()); }

    // "$GPRMC,...*CS\r\n" for the position at the present moment (UTC).
    static QByteArray rmcSentence(double latitude, double longitude);

private:
    void send();

    QTcpServer *m_server;
    QList<QPointer<QTcpSocket>> m_clients;
    QTimer m_timer;
    std::optional<std::pair<double, double>> m_position;
};
