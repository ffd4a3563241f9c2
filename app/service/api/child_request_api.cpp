#include "app/service/api/child_request_api.h"

#include "app/service/api/route_call.h"

QCoro::Task<> ChildRequestApi::answer(QString requestId, ChildRequestAnswer answer) const
{
    const QJsonObject body{{QString::fromLatin1("approve"), answer.approve},
                           {QString::fromLatin1("minutes"), answer.minutes},
                           {QString::fromLatin1("day"), answer.day.toString(Qt::ISODate)}};
    co_await callRoute(mClient, ServiceRoute::requestAnswer, requestId, body);
}
