#include "platform/map/tile_fetch.h"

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
            Q_EMIT loaded(tile.convertToFormat(QImage::Format_ARGB32_Premultiplied));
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
