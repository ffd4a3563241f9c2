/*
 * Loads screenshot lists and image bytes for a device and builds the image addresses. A local day
 * is put together from several UTC-day requests that run side by side, each wrapped so that its
 * failure is stored instead of thrown. Lists go through the route table, while images go straight
 * to the client's transport with headers the caller obtained beforehand.
 */
#include "app/service/api/screenshot_api.h"

#include "app/service/api/route_call.h"
#include "app/service/service_url.h"

#include <exception>

namespace {

// One day's request with its failure kept, so that every request of a day
// is awaited before one failure is raised.
struct DayReply {
    QList<ScreenshotEntry> shots;
    std::exception_ptr failure;
};

// Holds its own copy of the API object, since fetchScreenshotsOfUtcDay is a member coroutine that
// reads mClient through it.
QCoro::Task<DayReply> attemptDay(ScreenshotApi api, ChildDevice device, QString key)
{
    DayReply reply;
    try {
        reply.shots = co_await api.fetchScreenshotsOfUtcDay(std::move(device), std::move(key));
    } catch (...) {
        reply.failure = std::current_exception();
    }
    co_return reply;
}

} // namespace

QCoro::Task<QList<ScreenshotEntry>> ScreenshotApi::fetchScreenshotsOfUtcDay(ChildDevice device, QString dayKey) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceScreenshots;
    const ServiceQuery query{{QStringLiteral("day"), dayKey}};
    const auto reply = co_await callRoute(mClient, route, device.id, std::nullopt, query);
    co_return readReply(route, [&] { return parseScreenshotList(reply.value_or(QJsonValue())); });
}

QCoro::Task<QList<ScreenshotEntry>> ScreenshotApi::fetchScreenshotsForDay(ChildDevice device, QDate day) const
{
    // Started together; awaited in key order.
    std::vector<QCoro::Task<DayReply>> pending;
    // A QCoro task starts when it is created, so each request is under way before the first await.
    // At UTC+7 a local Tuesday runs from Monday 17:00 to Tuesday 17:00 UTC and so needs two keys.
    for (const QString &key : utcDaysOfLocalDay(day))
        pending.push_back(attemptDay(*this, device, key));
    QList<QList<ScreenshotEntry>> replies;
    std::exception_ptr failure;
    for (auto &task : pending) {
        DayReply reply = co_await task;
        // The failure kept is the first in key order, not the first in time. Its empty list is
        // appended too, but the rethrow below discards all lists.
        if (reply.failure && !failure)
            failure = reply.failure;
        replies.append(std::move(reply.shots));
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return screenshotsOfLocalDay(replies, day);
}

QCoro::Task<> ScreenshotApi::deleteDeviceScreenshots(ChildDevice device) const
{
    co_await callRoute(mClient, ServiceRoute::deviceScreenshotsRemove, device.id);
}

QCoro::Task<QByteArray> ScreenshotApi::fetchImage(QUrl url, ImageHeaders headers) const
{
    // This local share keeps the transport alive while the request is suspended.
    const std::shared_ptr<ServiceHttpClient> transport = mClient.transport();
    QList<QPair<QByteArray, QByteArray>> raw;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        raw.append({it.key().toLatin1(), it.value().toUtf8()});
    const HttpReply reply = co_await transport->send("GET", url, raw, QByteArray());
    // Redirects count as failures too: a 302 throws, a 204 returns its body.
    if (reply.status >= 300)
        throw ServiceFailure::fromStatus(reply.status, reply.body, QStringLiteral("GET ") + url.path());
    co_return reply.body;
}

QUrl screenshotImageUri(const ChildDevice &device, qint64 screenshotId, bool inOtherFamily)
{
    const QString path = QStringLiteral("/v1/screenshots/") + QString::number(screenshotId);
    // Screenshot 42 gives "/v1/screenshots/42", with the device id added as "d" only in this
    // branch.
    if (inOtherFamily)
        return serviceUri(path, ServiceQuery{{QStringLiteral("d"), device.id}});
    return serviceUri(path);
}
