/*
 * Serves screenshot lists, images and deletions from the shots a test adds, and records the
 * requests for later checks. The shots are kept in UTC, and both the day filter and the hour
 * stamps rely on that. Images are painted on request from the id and time, so no picture files are
 * needed. Faults, holds and broken images are settings that the handlers consult for each request.
 */
#include "tests/support/family/screenshot_player.h"

#include "tests/support/family/reply_hold.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>

ScreenshotPlayer::ScreenshotPlayer(FamilyServiceDouble &service, QObject *parent) : QObject(parent), mService(service)
{
    // The routes can outlive the player; the QPointer then turns null and they answer 410.
    QPointer<ScreenshotPlayer> self(this);
    const auto gone = [] { return FamilyReply::error(410, QStringLiteral("gone")); };
    service.route("GET", QStringLiteral("/v1/devices/*/screenshots"),
                  [self, gone](const FamilyRequest &r) { return self ? self->list(r) : gone(); });
    service.route("DELETE", QStringLiteral("/v1/devices/*/screenshots"),
                  [self, gone](const FamilyRequest &r) { return self ? self->remove(r) : gone(); });
    service.route("GET", QStringLiteral("/v1/screenshots/*"),
                  [self, gone](const FamilyRequest &r) { return self ? self->image(r) : gone(); });
}

void ScreenshotPlayer::addShot(const QString &deviceId, qint64 id, const QDateTime &takenAt)
{
    // The id alone is the key, whatever the device, because image() gets no more than the id in
    // its path.
    mShots.insert(id, Shot{deviceId, id, takenAt.toUTC()});
}

void ScreenshotPlayer::addShots(const QString &deviceId, qint64 firstId, const QDateTime &first, int count, int stepSec)
{
    // firstId 10, count 3 and stepSec 60 give ids 10, 11 and 12 at 0, 60 and 120 seconds. The cast
    // keeps the product from overflowing int.
    for (int i = 0; i < count; ++i)
        addShot(deviceId, firstId + i, first.addSecs(qint64(i) * stepSec));
}

QStringList ScreenshotPlayer::hourStamps(const QString &deviceId) const
{
    // Shots at 10:05 and 10:50 share one stamp. The fields have fixed widths, so sorting as text
    // is sorting by time.
    QSet<QString> stamps;
    for (const Shot &shot : mShots) {
        if (shot.deviceId == deviceId)
            stamps.insert(shot.takenAt.toString(QStringLiteral("yyyy-MM-ddTHH")));
    }
    QStringList sorted(stamps.begin(), stamps.end());
    sorted.sort();
    return sorted;
}

void ScreenshotPlayer::setImageFormat(QSize size, QByteArray format)
{
    mSize = size;
    mFormat = std::move(format);
}

void ScreenshotPlayer::setListFault(const QString &dayKey, int status, int delayMs)
{
    // The key is compared with the "day" query as text and applies to each device. Status 0 with a
    // delay gives a normal but slow list.
    mListFaults.insert(dayKey, {status, delayMs});
}

int ScreenshotPlayer::pushShots(const QString &deviceId)
{
    // The event names just the device, so shots have to be added before the push for a client to
    // find them when it reloads.
    return mService.realtime().push(QJsonObject{{"t", "shots"}, {"deviceId", deviceId}});
}

void ScreenshotPlayer::clearRequests()
{
    // Forgets what was recorded; the shots and the faults stay.
    mListQueries.clear();
    mImageCounts.clear();
    mImageOrder.clear();
    mDeletes.clear();
}

namespace {

// Digits drawn as seven segments, so that painting needs no fonts (the
// stand-in runs without a GUI application).
void drawSegmentText(QPainter &painter, const QString &text, QPointF origin, qreal height)
{
    // Segments a..g of 0-9 as bits.
    static const int kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // A height of 40 gives digits 20 wide with strokes of 4; strokes never get thinner than 2, so
    // small images keep them visible.
    const qreal w = height / 2, t = std::max<qreal>(2, height / 10);
    qreal x = origin.x();
    const qreal y = origin.y();
    for (const QChar c : text) {
        if (c.isDigit()) {
            // digitValue() is 0 to 9 for whatever isDigit() accepts, so the index stays inside the
            // table.
            const int bits = kDigits[c.digitValue()];
            // The rectangles stand in the order of the bits: bit i paints seg[i], so neither order
            // can change alone.
            const QRectF seg[7] = {{x, y, w, t},          {x + w - t, y, t, height / 2},
                                   {x + w - t, y + height / 2, t, height / 2},
                                   {x, y + height - t, w, t}, {x, y + height / 2, t, height / 2},
                                   {x, y, t, height / 2},     {x, y + (height - t) / 2, w, t}};
            for (int i = 0; i < 7; ++i) {
                if (bits & (1 << i))
                    painter.fillRect(seg[i], painter.pen().color());
            }
        } else if (c == QLatin1Char(':')) {
            painter.fillRect(QRectF(x + w / 3, y + height / 4, t, t), painter.pen().color());
            painter.fillRect(QRectF(x + w / 3, y + height * 3 / 4, t, t), painter.pen().color());
        }
        // Other characters advance too and leave a gap.
        x += w * 1.4;
    }
}

} // namespace

QByteArray ScreenshotPlayer::imageBytes(qint64 id, const QDateTime &takenAt) const
{
    // A picture function set by the test replaces the built-in drawing but still goes through the
    // chosen format.
    if (mPicture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        mPicture(mSize, takenAt).save(&buffer, mFormat.constData(), 80);
        return bytes;
    }
    QImage image(mSize, QImage::Format_RGB32);
    // A colour per id, so that neighbours look different.
    image.fill(QColor::fromHsv(int((id * 47) % 360), 90, 200));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // An image 720 high gets digits 90 high; the minimum is 10.
    const qreal height = std::max(10, mSize.height() / 8);
    drawSegmentText(painter, QString::number(id), QPointF(mSize.width() / 10.0, mSize.height() / 4.0), height);
    // Painted in local time, while list() reports the same moment in UTC.
    drawSegmentText(painter, takenAt.toLocalTime().toString(QStringLiteral("HH:mm:ss")),
                    QPointF(mSize.width() / 10.0, mSize.height() / 2.0), height);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // -1 the right and bottom edges would fall outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // Painting has to end before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, mFormat.constData(), 80);
    return bytes;
}

FamilyReply ScreenshotPlayer::list(const FamilyRequest &request)
{
    const ListQuery query{request.segment(2), request.queryValue(QStringLiteral("day"))};
    // Recorded before the fault is looked up, so refused requests show up as well.
    mListQueries.append(query);
    QJsonArray shots;
    for (const Shot &shot : mShots) {
        // The day is the UTC date: a shot at 23:30 UTC belongs to that day even where the local
        // date is already the next.
        if (shot.deviceId == query.deviceId && shot.takenAt.date().toString(Qt::ISODate) == query.day)
            shots.append(QJsonObject{{"id", double(shot.id)},
                                     {"takenAt", shot.takenAt.toString(Qt::ISODate)}});
    }
    // A day without a fault yields 0 and 0, a normal list without delay.
    const auto fault = mListFaults.value(query.day);
    FamilyReply reply = fault.first > 0 ? FamilyReply::error(fault.first, QStringLiteral("refused")) : FamilyReply::json(shots);
    reply.delayed(fault.second);
    // The list is already built here, so shots added during the hold are missing from this reply.
    if (mHold)
        reply.heldBy(mHold);
    return reply;
}

FamilyReply ScreenshotPlayer::image(const FamilyRequest &request)
{
    bool ok = false;
    const qint64 id = request.segment(2).toLongLong(&ok);
    // Kept before the checks, so a test can also see the headers of a refused request.
    mLastImageHeaders = request.headers;
    const QByteArray auth = request.header("authorization");
    // "Bearer " is 7 characters long, so a header without a token after it gets 401 too. The token
    // itself is not compared with anything.
    if (!auth.startsWith("Bearer ") || auth.size() <= 7)
        return FamilyReply::error(401, QStringLiteral("no token"));
    if (!ok || !mShots.contains(id))
        return FamilyReply::error(404, QStringLiteral("no such screenshot"));
    const Shot shot = mShots.value(id);
    // A shot of such a device needs its id in "d"; otherwise the reply is the same as for an
    // unknown shot.
    if (mOtherFamily.contains(shot.deviceId) && request.queryValue(QStringLiteral("d")) != shot.deviceId)
        return FamilyReply::error(404, QStringLiteral("no such screenshot"));
    // Requests that were refused above are not counted, but broken images are.
    ++mImageCounts[id];
    mImageOrder.append(id);
    // The status says success while the body cannot be decoded, which tests the client's handling
    // of bad image data.
    if (mBroken.contains(id))
        return FamilyReply::raw(200, "not an image", "image/jpeg");
    const QByteArray type = mFormat == "PNG" ? "image/png" : "image/jpeg";
    return FamilyReply::raw(200, imageBytes(id, shot.takenAt), type);
}

FamilyReply ScreenshotPlayer::remove(const FamilyRequest &request)
{
    const QString deviceId = request.segment(2);
    // Noted even when the deletion is refused, which leaves the shots in place.
    mDeletes.append(deviceId);
    if (mDeleteStatus > 0)
        return FamilyReply::error(mDeleteStatus, QStringLiteral("refused"));
    // erase() returns the next position, so the iterator advances by hand only when nothing was
    // removed.
    for (auto it = mShots.begin(); it != mShots.end();) {
        if (it->deviceId == deviceId)
            it = mShots.erase(it);
        else
            ++it;
    }
    return FamilyReply::empty();
}
