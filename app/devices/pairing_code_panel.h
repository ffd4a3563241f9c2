#pragma once

#include "app/devices/device_clock.h"
#include "app/service/pairing_code.h"
#include "app/kit/component.h"

#include <functional>

class QTimer;

// Shows one pairing code: large, with a live countdown to its expiry, copy
// and share, where to type it on each kind of device, and a done button.
// Rebuilds once a second while shown, so it turns to the expired view by
// itself; an expired code offers the regenerate action (disabled when none).
class PairingCodePanel : public Component
{
    Q_OBJECT

public:
    PairingCodePanel(PairingCode code, QString childName, std::function<void()> regenerate,
                     std::function<void()> done, DeviceClock clock, QWidget *parent = nullptr);

    bool isExpired() const;

protected:
    void setupContent() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void copyCode();
    void shareCode();
    void confirmCopy();

    PairingCode m_code;
    QString m_childName;
    std::function<void()> m_regenerate;
    std::function<void()> m_done;
    DeviceClock m_clock;
    QTimer *m_ticker = nullptr;
};

// The code as shown: first four characters, a blank, the rest.
QString shownPairingCode(const QString &code);
