#include "app/reports/screenshot_image_cache.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

QImage decodeScreenshot(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

QImage decodeThumbnail(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 400)
        reader.setScaledSize(QSize(400, std::max(1, size.height() * 400 / size.width())));
    return reader.read();
}

ScreenshotImageCache::ScreenshotImageCache(Fetch fetch, int capacity, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_capacity(std::max(1, capacity))
{
}

QImage ScreenshotImageCache::image(qint64 id)
{
    const auto it = m_images.constFind(id);
    if (it == m_images.constEnd())
        return {};
    m_recent.removeOne(id);
    m_recent.append(id);
    return *it;
}

void ScreenshotImageCache::request(qint64 id, bool first)
{
    if (m_images.contains(id) || m_failed.contains(id) || m_inFlight == id)
        return;
    if (m_queue.contains(id)) {
        if (!first)
            return;
        m_queue.removeOne(id);
    }
    if (first)
        m_queue.prepend(id);
    else
        m_queue.append(id);
    pump();
}

void ScreenshotImageCache::pump()
{
    if (m_inFlight >= 0 || m_queue.isEmpty() || !m_fetch)
        return;
    m_inFlight = m_queue.takeFirst();
    auto task = [](Fetch fetch, qint64 id, QPointer<ScreenshotImageCache> self) -> QCoro::Task<> {
        QImage image;
        try {
            // The task in a statement of its own (GCC 12 and co_await temporaries).
            QCoro::Task<QByteArray> pending = fetch(id);
            const QByteArray bytes = co_await std::move(pending);
            image = decodeScreenshot(bytes);
        } catch (...) {
            // A failed image is shown as failed; nothing else to tell.
        }
        if (self)
            self->finish(id, std::move(image));
    };
    QCoro::connect(task(m_fetch, m_inFlight, QPointer<ScreenshotImageCache>(this)), this, [] {});
}

void ScreenshotImageCache::finish(qint64 id, QImage image)
{
    m_inFlight = -1;
    if (image.isNull()) {
        m_failed.insert(id);
    } else {
        m_images.insert(id, std::move(image));
        m_recent.removeOne(id);
        m_recent.append(id);
        while (m_images.size() > m_capacity && !m_recent.isEmpty()) {
            const qint64 old = m_recent.takeFirst();
            m_images.remove(old);
            Q_EMIT evicted(old);
        }
    }
    Q_EMIT arrived(id);
    pump();
}
