#pragma once

#include "app/service/smart_tv_record.h"
#include "app/service/child_device.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class FamilyStore;
class SignedInSession;
class DeviceApi;
class SmartTvApi;

// The family's TV account link is usable: linked and not lost.
bool isTvAccountUsable(const FamilyStore &store);

// GET "/v1/tv/st/tvs": the "tvs" list (absent: empty), non-objects skipped.
QCoro::Task<QList<TvRecord>> fetchLinkedTvs(const SmartTvApi &tvs);

// POST "/v1/tv/st/start": the TV maker's sign-in and consent page ("url").
QCoro::Task<QString> startTvLink(const SmartTvApi &tvs);

// POST "/v1/tv/st/tvs" making a device record of the TV for the child; the
// reply's "device" goes into the store and is yielded.
QCoro::Task<ChildDevice> linkTvToChild(SignedInSession &session, TvRecord tv, QString childName, DevicePolicy policy);

// POST "/v1/devices/<id>/command" with "powerOn" or "shutdown".
QCoro::Task<> sendTvPower(const DeviceApi &devices, QString deviceId, bool on);

// The time-zone name a new TV gets for a UTC offset in minutes: UTC+7 and
// offsets that are not whole hours give "Asia/Ho_Chi_Minh", UTC "Etc/GMT",
// others "Etc/GMT-8" for UTC+8, "Etc/GMT+5" for UTC-5.
QString tvTimeZoneForOffset(int offsetMinutes);
QString tvTimeZone(); // for the computer's current offset
