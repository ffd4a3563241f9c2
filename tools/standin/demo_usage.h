#pragma once

#include <QDate>

class FamilyServiceDouble;
class UsagePlayer;

// Fourteen days of usage ending today for the demo family: the PC with
// apps by hour, hosts with visit times and a browsed set (over its limit on
// one day), the phone with apps only, and an iPhone (added to the family
// when missing) with today's counted minutes and app groups.
void seedDemoUsage(FamilyServiceDouble &service, UsagePlayer &usage, QDate today = QDate::currentDate());
