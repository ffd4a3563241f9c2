#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QTcpServer;
class QTcpSocket;

// A tile server on 127.0.0.1 in place of the map tile servers: one path
// per built-in source (the Esri ones with the row before the column, as
// their templates have it) and one for a family's own template. Tiles are
// map-like PNGs drawn from z/x/y, so neighbours join, on a land colour of
// their source (drawn without fonts, so it runs in a plain
// QCoreApplication), with cache headers. Every request
// is recorded with its User-Agent. Per source it can answer 404 or 500,
// stall, close the connection in the middle of the body, or send bytes
// that are no image, each after an optional delay.
class TileServerDouble : public QObject {
    Q_OBJECT
public:
    enum class Source { osm, esriStreet, osmFrance, esriTopo, family };
    enum class Answer { tile, notFound, serverError, stall, closeMidBody, notImage };

    struct Request {
        Source source = Source::osm;
        int z = 0;
        int x = 0;
        int y = 0;
        QByteArray userAgent;
        QByteArray path;
    };

    explicit TileServerDouble(QObject *parent = nullptr);
    ~TileServerDouble() override;

    bool listen(quint16 port = 0);
    // Stops listening and drops every open connection.
    void stop();
    quint16 port() const { return m_port; }

    QString tileTemplate(Source source) const;
    // The four built-in sources' templates, in their trial order, and the
    // same joined by blanks for TLM_MAP_TILE_TEMPLATES.
    QStringList builtInTemplates() const;
    QString builtInTemplatesSetting() const { return builtInTemplates().join(QLatin1Char(' ')); }

    void setAnswer(Source source, Answer answer) { m_answers[source] = answer; }
    void setDelay(Source source, std::chrono::milliseconds delay) { m_delays[source] = delay; }
    // How long a tile may be used from a cache (Cache-Control max-age);
    // a week unless set.
    void setMaxAge(std::chrono::seconds maxAge) { m_maxAge = maxAge; }

    QList<Request> requests() const { return m_requests; }
    QList<Request> requests(Source source) const;
    void clearRequests() { m_requests.clear(); }

    static QString nameOf(Source source);
    // The PNG the double serves for a tile.
    static QByteArray tilePng(Source source, int z, int x, int y);

Q_SIGNALS:
    void requestReceived(const TileServerDouble::Request &request);

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &path, const QByteArray &userAgent);
    void respond(QTcpSocket *socket, const Request &request, Answer how);

    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    QHash<Source, Answer> m_answers;
    QHash<Source, std::chrono::milliseconds> m_delays;
    std::chrono::seconds m_maxAge{7 * 24 * 3600};
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
};
