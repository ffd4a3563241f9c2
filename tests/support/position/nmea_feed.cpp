/*
 * Writes the chosen position as a GPRMC sentence to connected local TCP clients, on a 200 ms timer
 * and at once when a client connects. setPosition() only stores the value; the next send() stamps
 * it with the current UTC time. With no position the connections stay open and silent.
 */
#include "tests/support/position/nmea_feed.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>

namespace {
// ddmm.mmmm / dddmm.mmmm with the hemisphere letter.
QByteArray degreesMinutes(double value, int degreeDigits, char positive, char negative)
{
    // The sign goes into the letter alone: -33.8688 with two degree digits gives 33 degrees and
    // 0.8688 * 60 = 52.128 minutes, so "3352.1280,S".
    const double magnitude = std::abs(value);
    const int degrees = int(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    return QByteArray::number(degrees).rightJustified(degreeDigits, '0')
        + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0') + ',' + (value < 0 ? negative : positive);
}
} // namespace

NmeaFeed::NmeaFeed(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            m_clients << socket;
        send();
    });
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &NmeaFeed::send);
    m_timer.start();
}

NmeaFeed::~NmeaFeed() = default;

bool NmeaFeed::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 NmeaFeed::port() const
{
    return m_server->serverPort();
}

QString NmeaFeed::sourceSetting() const
{
    return QStringLiteral("nmea:socket://127.0.0.1:%1").arg(port());
}

void NmeaFeed::setPosition(std::optional<std::pair<double, double>> latLon)
{
    m_position = latLon;
}

void NmeaFeed::closeConnections()
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_clients)) {
        if (socket) {
            socket->disconnectFromHost();
            socket->deleteLater();
        }
    }
    // Clearing the list brings connectionCount() to 0 at once, even while sockets are still
    // closing; the server keeps listening.
    m_clients.clear();
}

QByteArray NmeaFeed::rmcSentence(double latitude, double longitude)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // "hhmmss.zzz" has ten characters; keeping nine leaves hundredths of a second.
    const QByteArray body = "GPRMC," + now.toString(QStringLiteral("hhmmss.zzz")).left(9).toLatin1() + ",A,"
        + degreesMinutes(latitude, 2, 'N', 'S') + ',' + degreesMinutes(longitude, 3, 'E', 'W') + ",0.0,0.0,"
        + now.toString(QStringLiteral("ddMMyy")).toLatin1() + ",,,A";
    // The checksum is the XOR of the characters between '$' and '*', as two upper-case hex digits:
    // 10 becomes "0A".
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

void NmeaFeed::send()
{
    if (!m_position)
        return;
    const QByteArray sentence = rmcSentence(m_position->first, m_position->second);
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_clients)) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(sentence);
    }
}
