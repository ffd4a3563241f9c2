#pragma once

#include "app/service/child_device.h"
#include "app/service/screenshot_entry.h"
#include "app/service/service_client.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QUrl>

#include <qcoro/qcorotask.h>

// The request headers of one load of screenshot images (name -> value).
using ImageHeaders = QMap<QString, QString>;

// Screenshots of a child's device: the day lists, the images and their
// deletion. Every method fails with ServiceFailure; a reply of the wrong
// shape is badReply.
class ScreenshotApi {
public:
    explicit ScreenshotApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET screenshots of one UTC day (a day key), in the reply's order.
    QCoro::Task<QList<ScreenshotEntry>> fetchScreenshotsOfUtcDay(ChildDevice device, QString dayKey) const;
    // The screenshots of one local calendar day, oldest first: the UTC days
    // it spans are asked for at once; one failed request fails the call.
    QCoro::Task<QList<ScreenshotEntry>> fetchScreenshotsForDay(ChildDevice device, QDate day) const;
    // DELETE every screenshot of the device.
    QCoro::Task<> deleteDeviceScreenshots(ChildDevice device) const;

    // The headers every image request of one load carries.
    QCoro::Task<ImageHeaders> imageHeaders() const { return mClient.buildAuthHeaders(); }
    // The bytes of one image at `url` (screenshotImageUri) over the
    // service's transport with the headers. The bytes stay in memory.
    QCoro::Task<QByteArray> fetchImage(QUrl url, ImageHeaders headers) const;

private:
    ServiceClient mClient;
};

// The address of one screenshot image; "d" = the device's id only for a
// device of another family than the connected one.
QUrl screenshotImageUri(const ChildDevice &device, qint64 screenshotId, bool inOtherFamily);
