#pragma once

#include "platform/map/web_mercator.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkRequest;

// The network side of the map: one QNetworkAccessManager for every map,
// with a bounded disk cache in a private folder.
namespace tilenet {

// The application identifier every tile request names in its User-Agent.
inline constexpr char kUserAgent[] = "org.tarnevolt.tlm_parent";

struct Options {
    QString cacheFolder;                          // empty: <cache location>/tiles
    qint64 cacheBytes = 64LL * 1024 * 1024;
    std::chrono::milliseconds stallTimeout{15000}; // no byte for this long: the tile failed
};

// Replaces the shared network (tests: another cache folder, a short stall).
void configure(const Options &options);
QNetworkAccessManager &network();
std::chrono::milliseconds stallTimeout();

// The address of one tile; the column wraps around the world.
QUrl tileUrl(const QString &tileTemplate, const mercator::TileAddress &tile);
// A tile request with the User-Agent. The cache answers while a tile is
// fresh, the server is asked when it is out of date; `cacheOnly` reads the
// cache alone, however old the tile.
QNetworkRequest tileRequest(const QUrl &url, bool cacheOnly);

} // namespace tilenet
