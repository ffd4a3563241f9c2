#pragma once

#include <QJsonObject>
#include <QString>

// Whether a demo device takes a new live session or call of `kind` now
// ("" remote control, "files", "camera", "talk", "call"), as a real one
// would: a computer that is shut down or offline and a TV in standby take
// none; a phone whose screen was turned off shows no camera.
bool deviceTakesSession(const QJsonObject &device, const QString &kind);
