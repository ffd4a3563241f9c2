#pragma once

#include <QString>

class QWidget;

// A floating message near the bottom of the context's window for `msec`
// milliseconds (4 seconds unless said). A new message replaces the shown one.
void showSnackBar(QWidget *context, const QString &text, int msec = 4000);
