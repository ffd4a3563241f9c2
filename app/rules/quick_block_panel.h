#pragma once

#include "app/rules/rules_clock.h"

#include <QString>

class QWidget;
class SignedInSession;

// The card a rules screen puts at its top while a kind it is about
// (internet, games or both) is blocked: why, an unblock button for the
// watched kinds (the others stay as they are, with their until-time) and
// "View, change", which opens the quick block sheet. Null when nothing
// watched is blocked or the device is gone. Built anew by
// QuickBlockBannerFrame on every change of the store.
QWidget *buildQuickBlockPanel(SignedInSession &session, const QString &deviceId, bool watchGames, bool watchInternet,
                              const RulesClock &clock, QWidget *parent);

class QuickBlockBannerFrame;

// The panel in its frame, which keeps it current with the store.
QuickBlockBannerFrame *quickBlockPanelFrame(SignedInSession &session, const QString &deviceId, bool watchGames,
                                            bool watchInternet, RulesClock clock, QWidget *parent = nullptr);
