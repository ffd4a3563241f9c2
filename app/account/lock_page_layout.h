#pragma once

#include "app/account/lock_icons.h"

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

// The shared page of the lock screen and the PIN setup screen: a scrollable
// page with, when asked, the language button in the top corner, and a
// centred column at most 420 wide holding a large icon, the bold title and
// the subtitle. Returns the column for the rest of the content.
struct LockPageHead {
    LockIconName icon = LockIconName::lock;
    QString title;
    QString subtitle;
    bool languageButton = false;
};
QVBoxLayout *buildLockPage(QWidget *body, const LockPageHead &head);

// A full-width button 52 high: filled, or outlined (kind "outlined").
QPushButton *wideButton(const QString &label, const QString &objectName, bool filled, QWidget *parent);
