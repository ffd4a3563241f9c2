#pragma once

#include <QDate>

class FamilyServiceDouble;
class UsagePlayer;

// Fourteen days of usage ending today for the demo family: the PC with
// apps by hour, hosts with visit times and a browsed set (over its limit on
// one day), the phone with apps only, and the family's iPhone (when it has
// one) with counted minutes and today's figures per app group.
void seedDemoUsage(FamilyServiceDouble &service, UsagePlayer &usage, QDate today = QDate::currentDate());
