#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

class SignedInSession;

// The child program's 13 languages, sorted by their own names compared
// code unit by code unit.
QStringList childAppLanguageOrder();

// The language of the child program on a device: its own language first
// (closes with ""), then one entry per language (closes with its code).
class DeviceLanguageDialog : public Screen {
    Q_OBJECT
public:
    explicit DeviceLanguageDialog(QWidget *parent = nullptr);

protected:
    void setupContent() override;
};

// A member who may not edit gets the no-permission text; otherwise the
// dialog, and a choice is saved as the policy's language (none for the
// device's own). A failed save tells its text for 4 seconds.
QCoro::Task<> pickDeviceLanguage(QPointer<QWidget> context, SignedInSession &session, QString deviceId);
