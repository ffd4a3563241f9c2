#pragma once

#include <QToolButton>

// A flat chip with the copy icon and the value; a press copies the value
// and shows `copiedText` + ": " + value for 4 seconds.
QToolButton *copyValueChip(const QString &value, const QString &copiedText, QWidget *parent = nullptr);
