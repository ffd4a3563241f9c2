#pragma once

#include "app/kit/screen.h"

// The choice of the idle time before the app locks itself: off, 1, 3, 5,
// 10, 15 or 30 minutes, the current one marked. Closes with the minutes.
class AutoLockDialog : public Screen
{
    Q_OBJECT
public:
    static const QList<int> &choices();

    explicit AutoLockDialog(int currentMinutes, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    int m_current = 0;
};

// "After n min", or the off text for 0.
QString autoLockMinutesText(int minutes);
