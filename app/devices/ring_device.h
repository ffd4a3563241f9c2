#pragma once

#include "app/l10n/text_tables.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class DeviceApi;
struct ChildDevice;

// The texts of making a phone ring (tables/ring.json).
inline QString ringText(const QString &key) { return textTables::ring().text(key); }

// A phone or tablet whose child program can ring.
bool supportsRing(const ChildDevice &device);

// POST "/v1/devices/<id>/ring": true when the service reached the device
// at once.
QCoro::Task<bool> ringDevice(const DeviceApi &devices, QString deviceId);

// Asks whether to make the device ring; yields true when the parent chose
// "Ring" and the context is still shown. Names: "cancelButton",
// "confirmButton".
QCoro::Task<bool> confirmRing(QPointer<QWidget> context, bool ios);

// The text shown after the ring request: sent, sent while offline, or the
// failure.
QString ringOutcomeText(bool sent, bool online, bool ios);
