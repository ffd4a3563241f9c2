#pragma once

#include <QDate>
#include <QDateTime>

class FamilyServiceDouble;
class UsagePlayer;

// Fourteen days of usage ending today for the demo family: the PC with
// apps by hour, hosts with visit times and a browsed set (over its limit on
// one day), the phone with apps only, and the family's iPhone (when it has
// one) with counted minutes and today's figures per app group.
void seedDemoUsage(FamilyServiceDouble &service, UsagePlayer &usage, QDate today = QDate::currentDate());

// Today's report of the PC as its status tells it: only the hours up to
// `now`, and as many minutes as the status's "todayMin", so the week chart
// and the status card agree as time is used.
void reportPcToday(FamilyServiceDouble &service, UsagePlayer &usage, const QDateTime &now = QDateTime::currentDateTime());
