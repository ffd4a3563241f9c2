/*
 * Serves map tiles over HTTP on the loopback address, with failures and delays that can be chosen
 * per source. accept() gives each connection a buffer, readFrom() cuts complete requests out of
 * it, answer() matches the path to a source and records the request, and respond() writes the tile
 * or the chosen failure. m_buffers doubles as the list of live connections, which stop() and
 * delayed answers rely on. listen() has to succeed before tileTemplate() is used, because the port
 * in the template comes from it.
 */
#include "tests/support/map/tile_server_double.h"

#include "tests/support/map/map_tile_painter.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

using Source = TileServerDouble::Source;

struct SourceRow {
    Source source;
    const char *name;
    const char *path;   // template after the host
    QRgb background;
};

// The first row whose pattern fits wins, so the paths must not overlap. The esri paths put y
// before x: ".../tile/5/10/17" is z 5, y 10, x 17.
const SourceRow kSources[] = {
    {Source::osm, "osm", "/osm/{z}/{x}/{y}.png", 0xF2EFE9},
    {Source::esriStreet, "esri-street", "/esri/ArcGIS/rest/services/World_Street_Map/MapServer/tile/{z}/{y}/{x}", 0xE8F0F8},
    {Source::osmFrance, "osm-france", "/osmfr/hot/{z}/{x}/{y}.png", 0xF8ECE4},
    {Source::esriTopo, "esri-topo", "/esri/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/{z}/{y}/{x}", 0xEAF4E6},
    {Source::family, "family", "/family/{z}/{x}/{y}.png", 0xF4ECF8},
};

const SourceRow &rowOf(Source source)
{
    for (const SourceRow &row : kSources) {
        if (row.source == source)
            return row;
    }
    return kSources[0];
}

// The path pattern of a source's template: {z}, {x} and {y} as numbers.
QRegularExpression patternOf(const SourceRow &row)
{
    // Escaping comes first, so the dot in ".png" matches only a dot; it also turns "{z}" into
    // "\{z\}", which is why the replacements look for the escaped form. With both ends anchored, a
    // path with a query string does not match.
    QString pattern = QRegularExpression::escape(QString::fromLatin1(row.path));
    pattern.replace(QLatin1String("\\{z\\}"), QLatin1String("(?<z>\\d+)"))
        .replace(QLatin1String("\\{x\\}"), QLatin1String("(?<x>\\d+)"))
        .replace(QLatin1String("\\{y\\}"), QLatin1String("(?<y>\\d+)"));
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

// `maxAge` below zero: not to be stored.
QByteArray head(int status, const char *reason, const QByteArray &type, qsizetype length, qint64 maxAge = -1)
{
    // `length` is only announced, not checked: the caller appends the body itself, and may send
    // less on purpose.
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    text += "Content-Type: " + type + "\r\n";
    text += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (maxAge >= 0) {
        text += "Cache-Control: public, max-age=" + QByteArray::number(maxAge) + "\r\n";
        text += "Last-Modified: Mon, 01 Jun 2026 00:00:00 GMT\r\n";
    } else {
        text += "Cache-Control: no-store\r\n";
    }
    text += "\r\n";
    return text;
}

} // namespace

TileServerDouble::TileServerDouble(QObject *parent)
    : QObject(parent)
{
}

TileServerDouble::~TileServerDouble()
{
    stop();
}

bool TileServerDouble::listen(quint16 port)
{
    // Calling listen() again drops the former server and its connections. Port 0 lets the system
    // pick a free one, so the real number is read back below.
    stop();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &TileServerDouble::accept);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void TileServerDouble::stop()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // Accepted sockets are children of the server and are destroyed with it, so the keys are read
    // after the delete; a list taken earlier would hold dangling pointers.
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    m_buffers.clear();
    for (QTcpSocket *socket : sockets) {
        // Without this, abort() would emit disconnected() into the handler from accept(), which
        // also removes the entry and schedules the deletion.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

QString TileServerDouble::tileTemplate(Source source) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromLatin1(rowOf(source).path));
}

QStringList TileServerDouble::builtInTemplates() const
{
    // The family source is left out; its template comes from tileTemplate().
    return {tileTemplate(Source::osm), tileTemplate(Source::esriStreet), tileTemplate(Source::osmFrance),
            tileTemplate(Source::esriTopo)};
}

QList<TileServerDouble::Request> TileServerDouble::requests(Source source) const
{
    QList<Request> matching;
    for (const Request &request : m_requests) {
        if (request.source == source)
            matching << request;
    }
    return matching;
}

QString TileServerDouble::nameOf(Source source)
{
    return QString::fromLatin1(rowOf(source).name);
}

QByteArray TileServerDouble::tilePng(Source source, int z, int x, int y)
{
    // Drawing and encoding a tile is slow on a busy machine, and the maps of a
    // test run ask for the same tiles again and again: each is drawn once.
    static QHash<QString, QByteArray> drawn;
    // The source is part of the key because its background colour changes the picture. The cache
    // is shared by all instances and has no lock, so calls must stay on one thread.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(int(source)).arg(z).arg(x).arg(y);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    const QImage tile = paintMapTile(QColor::fromRgb(rowOf(source).background), z, x, y);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    // A full cache is emptied as a whole; tiles still wanted are simply drawn again.
    if (drawn.size() >= 1024)
        drawn.clear();
    drawn.insert(key, png);
    return png;
}

void TileServerDouble::accept()
{
    // One newConnection() may stand for several waiting sockets, so the queue is drained.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TileServerDouble::readFrom(QTcpSocket *socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    // A read may bring part of a request or several at once. An incomplete rest stays in the
    // buffer until more bytes arrive.
    buffer->append(socket->readAll());
    // Requests have no body: each ends with a blank line.
    for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0; end = buffer->indexOf("\r\n\r\n")) {
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QByteArray userAgent;
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
                userAgent = line.mid(colon + 1).trimmed();
        }
        // "GET /osm/3/4/2.png HTTP/1.1" gives the path as its second word. A malformed line gives
        // an empty path, which answer() turns into a 404.
        answer(socket, requestLine.value(1), userAgent);
    }
}

void TileServerDouble::answer(QTcpSocket *socket, const QByteArray &path, const QByteArray &userAgent)
{
    Request request;
    request.path = path;
    request.userAgent = userAgent;
    bool known = false;
    for (const SourceRow &row : kSources) {
        const QRegularExpressionMatch match = patternOf(row).match(QString::fromLatin1(path));
        if (match.hasMatch()) {
            request.source = row.source;
            request.z = match.captured(u"z").toInt();
            request.x = match.captured(u"x").toInt();
            request.y = match.captured(u"y").toInt();
            known = true;
            break;
        }
    }
    // Unknown paths are neither recorded nor signalled, so they do not show up in requests().
    if (!known) {
        socket->write(head(404, "Not Found", "text/plain", 0));
        return;
    }
    m_requests << request;
    Q_EMIT requestReceived(request);
    // Read after the signal, so a directly connected handler can still choose the answer to this
    // very request. A delayed request keeps the answer chosen here, even if the setting changes
    // while it waits.
    const Answer how = m_answers.value(request.source, Answer::tile);
    const std::chrono::milliseconds delay = m_delays.value(request.source, std::chrono::milliseconds(0));
    if (delay.count() == 0) {
        respond(socket, request, how);
        return;
    }
    QTimer::singleShot(delay, this, [this, guard = QPointer<QTcpSocket>(socket), request, how] {
        // The guard covers a deleted socket; the lookup covers one that has disconnected or been
        // stopped but still awaits deleteLater().
        if (guard && m_buffers.contains(guard))
            respond(guard, request, how);
    });
}

void TileServerDouble::respond(QTcpSocket *socket, const Request &request, Answer how)
{
    if (how == Answer::stall)
        return; // the request waits until the client gives up or the double stops
    switch (how) {
    case Answer::notFound:
        socket->write(head(404, "Not Found", "text/plain", 9) + "not found");
        return;
    case Answer::serverError:
        socket->write(head(500, "Internal Server Error", "text/plain", 5) + "error");
        return;
    case Answer::notImage:
        // Status and type claim a PNG, so a client notices only when it decodes the body.
        socket->write(head(200, "OK", "image/png", 20) + "this is not an image");
        return;
    case Answer::tile:
    case Answer::closeMidBody:
    case Answer::stall:
        break;
    }
    const QByteArray png = tilePng(request.source, request.z, request.x, request.y);
    if (how == Answer::closeMidBody) {
        // The header announces the full size but half follows: of 1001 bytes, 500 are sent.
        // disconnectFromHost() still delivers what was written before it closes, where abort()
        // would discard it.
        socket->write(head(200, "OK", "image/png", png.size(), m_maxAge.count()) + png.left(png.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(head(200, "OK", "image/png", png.size(), m_maxAge.count()) + png);
}
