#include "platform/map/tile_fetch.h"

#include <algorithm>

#include "platform/map/tile_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

TileFetch::TileFetch(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
    start(false);
}

TileFetch::~TileFetch()
{
    dropReply();
}

void TileFetch::cancel()
{
    dropReply();
}

void TileFetch::start(bool cacheOnly)
{
    m_reply = tilenet::network().get(tilenet::tileRequest(m_url, cacheOnly));
    connect(m_reply, &QNetworkReply::finished, this, [this, cacheOnly] { finish(cacheOnly); });
}

namespace {

// A tile as the map paints it. An opaque tile (nearly all are) is kept
// without alpha: it is copied onto the map rather than blended, and the
// map's background under it needs no painting.
QImage readyToPaint(const QImage &decoded)
{
    QImage tile = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (decoded.hasAlphaChannel()) {
        for (int y = 0; y < tile.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(tile.constScanLine(y));
            if (!std::all_of(line, line + tile.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
                return tile;
        }
    }
    tile.reinterpretAsFormat(QImage::Format_RGB32);
    return tile;
}

} // namespace

void TileFetch::finish(bool cacheOnly)
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        const QImage tile = QImage::fromData(reply->readAll());
        if (tile.isNull())
            Q_EMIT failed();
        else
            Q_EMIT loaded(readyToPaint(tile));
        return;
    }
    // The server answered with an error (content, protocol and server
    // errors): that is the source's answer. No answer at all (offline,
    // refused, stalled, cut off: the network errors below 200): try the cache.
    const bool answered = reply->error() >= QNetworkReply::ContentAccessDenied;
    if (!answered && !cacheOnly) {
        start(true);
        return;
    }
    Q_EMIT failed();
}

void TileFetch::dropReply()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
}
