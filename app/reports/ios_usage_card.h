#pragma once

#include "app/service/child_device.h"

#include <QDate>
#include <QWidget>

// True when two or more group figures are all the same and 360 or more.
bool isImplausibleIosUsage(const IosUsage &usage);
// "1 h 15 min", "5 min"; Vietnamese "1 giờ 15 phút".
QString formatIosMinutes(int minutes);
QString formatIosMinutesIn(const QString &languageCode, int minutes);
// A row's value: "< 15′" for 0, else "about" and the minutes.
QString iosUsageValueText(int minutes);

// Today's approximate minutes of an iPhone/iPad: counted apps and each
// known app group, with a note on what Apple allows. Takes no room when
// the device does not report usage. Names: "iosUsage", "iosUsage.none",
// "iosUsage.row<i>.label", "iosUsage.row<i>.value", "iosUsage.note".
class IosUsageCard : public QWidget {
    Q_OBJECT
public:
    explicit IosUsageCard(const ChildDevice &device, QWidget *parent = nullptr, QDate today = QDate::currentDate());
};

// Puts the card on the dashboard of iPhones and iPads.
void registerIosUsageCard();
