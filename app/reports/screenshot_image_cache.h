#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>

#include <QCoro/QCoroTask>

#include <functional>

// Full-size screenshot images of one viewer, decoded and kept in memory
// only (a screenshot shows the child's screen: nothing goes to disk).
// Fetched one at a time in the order asked, an image asked for first
// (the shown page) ahead of the waiting ones; an image that is kept or on
// its way is not fetched again. At most `capacity` images are kept, the
// one used least recently leaving first. A failed image is remembered as
// failed and not asked for again.
class ScreenshotImageCache : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<QByteArray>(qint64 id)>;

    explicit ScreenshotImageCache(Fetch fetch, int capacity = 8, QObject *parent = nullptr);

    // The kept image (it becomes the most recently used), or a null image.
    QImage image(qint64 id);
    bool contains(qint64 id) const { return m_images.contains(id); }
    bool failed(qint64 id) const { return m_failed.contains(id); }
    bool waiting(qint64 id) const { return m_queue.contains(id) || m_inFlight == id; }
    // Asks for an image; `first` puts it ahead of the waiting ones.
    void request(qint64 id, bool first = false);

Q_SIGNALS:
    // The image is kept now, or failed.
    void arrived(qint64 id);
    // An image left the cache to make room.
    void evicted(qint64 id);

private:
    void pump();
    void finish(qint64 id, QImage image);

    Fetch m_fetch;
    int m_capacity;
    QHash<qint64, QImage> m_images;
    QList<qint64> m_recent; // least recently used first
    QSet<qint64> m_failed;
    QList<qint64> m_queue;
    qint64 m_inFlight = -1;
};

// Decodes image bytes at full size; a null image when they are no image.
QImage decodeScreenshot(const QByteArray &bytes);
// Decodes a thumbnail 400 wide while reading (the JPEG reader scales as it
// decodes), never wider than the image.
QImage decodeThumbnail(const QByteArray &bytes);
