#pragma once

#include "tests/support/family/family_service_double.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class ReplyHold;

// Screenshots on the family-service double.
// GET "/v1/devices/<id>/screenshots?day=<UTC day key>" answers the
// device's screenshots taken on that UTC day, as {"id", "takenAt" (UTC with
// "Z")}; GET "/v1/screenshots/<id>" answers the image, painted with its id
// and time (JPEG at 1920 x 1080 unless set otherwise), 401 without a
// Bearer token, 404 for a device of another family unless "d" names it;
// DELETE "/v1/devices/<id>/screenshots" removes them all. Image requests
// are counted per id and their order kept.
class ScreenshotPlayer : public QObject {
    Q_OBJECT
public:
    explicit ScreenshotPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    void addShot(const QString &deviceId, qint64 id, const QDateTime &takenAt);
    // `count` screenshots from `first` on, `stepSec` apart, ids from `firstId`.
    void addShots(const QString &deviceId, qint64 firstId, const QDateTime &first, int count, int stepSec);
    // A device whose images need "d" (one of another family).
    void setOtherFamily(const QString &deviceId) { mOtherFamily.insert(deviceId); }
    void clear() { mShots.clear(); }
    // The UTC hour stamps (yyyy-MM-ddTHH) with screenshots, as "days" lists them.
    QStringList hourStamps(const QString &deviceId) const;

    // Image size and format ("JPEG", "PNG").
    void setImageFormat(QSize size, QByteArray format);
    // Draws the pictures instead of the numbered test images (the stand-in's desktop).
    void setPicture(std::function<QImage(QSize size, const QDateTime &takenAt)> picture) { mPicture = std::move(picture); }
    // Broken image bytes for one id.
    void setBrokenImage(qint64 id) { mBroken.insert(id); }

    // What the next list requests meet: a status (> 0) or a delay.
    void setListFault(const QString &dayKey, int status, int delayMs = 0);
    void clearListFaults() { mListFaults.clear(); }
    // Holds every list reply until released (null: none held).
    void holdLists(std::shared_ptr<ReplyHold> hold) { mHold = std::move(hold); }
    void setDeleteStatus(int status) { mDeleteStatus = status; }

    // Pushes a "shots" event for the device on the realtime channel.
    int pushShots(const QString &deviceId);

    struct ListQuery {
        QString deviceId;
        QString day;
        bool operator==(const ListQuery &) const = default;
    };
    const QList<ListQuery> &listQueries() const { return mListQueries; }
    int imageRequests(qint64 id) const { return mImageCounts.value(id); }
    const QList<qint64> &imageOrder() const { return mImageOrder; }
    // The headers of the last image request (names in lower case).
    const QMap<QByteArray, QByteArray> &lastImageHeaders() const { return mLastImageHeaders; }
    const QStringList &deletes() const { return mDeletes; }
    void clearRequests();

    // The painted image of one screenshot.
    QByteArray imageBytes(qint64 id, const QDateTime &takenAt) const;

private:
    struct Shot {
        QString deviceId;
        qint64 id = 0;
        QDateTime takenAt;
    };
    FamilyReply list(const FamilyRequest &request);
    FamilyReply image(const FamilyRequest &request);
    FamilyReply remove(const FamilyRequest &request);

    FamilyServiceDouble &mService;
    QMap<qint64, Shot> mShots;
    QSet<QString> mOtherFamily;
    QSet<qint64> mBroken;
    QHash<QString, QPair<int, int>> mListFaults;
    std::shared_ptr<ReplyHold> mHold;
    int mDeleteStatus = 0;
    QSize mSize{1920, 1080};
    QByteArray mFormat{"JPEG"};
    QList<ListQuery> mListQueries;
    std::function<QImage(QSize, const QDateTime &)> mPicture;
    QHash<qint64, int> mImageCounts;
    QList<qint64> mImageOrder;
    QMap<QByteArray, QByteArray> mLastImageHeaders;
    QStringList mDeletes;
};
