#pragma once

#include <QJsonObject>

#include <QCoroTask>

class FamilyRealtimeChannel;
class FamilyStore;
struct FamilyState;
struct ChildDevice;

// Sends one live-session frame over the family socket that serves it: the
// shared family of the frame's "deviceId" device when that device belongs
// to another family, else the shared family recorded for the frame's
// "sid", else the own family. Reopens a stale or missing socket, waits up
// to 8 s for it to be ready and tries twice; throws ServiceFailure of kind
// unavailable (status 0) when both tries fail.
QCoro::Task<> sendLiveFrame(FamilyRealtimeChannel &channel, const FamilyStore &store, QJsonObject frame);

// True when the device and the state's own family both carry a family id
// and the two differ.
bool isInOtherFamily(const FamilyState &store, const ChildDevice &device);
