/*
 * Forms tile addresses and requests and holds the one network manager they are sent through. The
 * manager is made on the first call of network() from the options kept in shared(), so configure()
 * only stores new options and deletes the old manager, and the next call builds another.
 */
#include "platform/map/tile_network.h"

#include "platform/files/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>

namespace tilenet {
namespace {

Q_LOGGING_CATEGORY(lcTileNet, "tlm.map.network")

struct Shared {
    Options options;
    // The application object owns the manager; a QPointer reads as null once it is deleted,
    // instead of dangling.
    QPointer<QNetworkAccessManager> network;
};

Shared &shared()
{
    static Shared state;
    return state;
}

// The disk cache lays out its sub-folders when given its folder, with the
// usual 0755: they go to the user only, as the folder itself does.
void makeSubfoldersPrivate(const QString &folder)
{
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QNetworkAccessManager *makeNetwork(const Options &options)
{
    auto *network = new QNetworkAccessManager(QCoreApplication::instance());
    QString folder = options.cacheFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles");
    // Tiles show where the family's devices were: the cache is the user's only.
    if (ensurePrivateFolder(folder) == PrivatePlace::Ready) {
        auto *cache = new QNetworkDiskCache(network);
        cache->setCacheDirectory(folder);
        makeSubfoldersPrivate(folder);
        cache->setMaximumCacheSize(options.cacheBytes);
        network->setCache(cache);
    } else {
        qCWarning(lcTileNet) << "tile cache folder refused or unavailable; tiles are not kept on disk";
    }
    return network;
}

} // namespace

void configure(const Options &options)
{
    Shared &state = shared();
    // The disk cache is the manager's child and goes with it. A reference obtained from network()
    // earlier must not be used after this.
    delete state.network.data();
    state.options = options;
}

QNetworkAccessManager &network()
{
    Shared &state = shared();
    if (!state.network)
        state.network = makeNetwork(state.options);
    return *state.network;
}

std::chrono::milliseconds stallTimeout()
{
    return shared().options.stallTimeout;
}

QUrl tileUrl(const QString &tileTemplate, const mercator::TileAddress &tile)
{
    const int count = 1 << tile.z;
    // The inner remainder is negative for columns left of the world, hence the added count: at z 2
    // there are 4 columns, so column -1 becomes (-1 + 4) % 4 = 3 and column 5 becomes 1.
    const int x = ((tile.x % count) + count) % count;
    QString address = tileTemplate;
    address.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    return QUrl(address);
}

QNetworkRequest tileRequest(const QUrl &url, bool cacheOnly)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         cacheOnly ? QNetworkRequest::AlwaysCache : QNetworkRequest::PreferNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, true);
    // A stalled reply is aborted by Qt with an error below the content errors, which is what sends
    // TileFetch on to its cache-only attempt.
    request.setTransferTimeout(int(stallTimeout().count()));
    return request;
}

} // namespace tilenet
