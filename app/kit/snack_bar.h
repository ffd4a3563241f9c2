#pragma once

#include <QString>

#include <functional>

class QFont;
class QWidget;

// A floating message near the bottom of the context's window for `msec`
// milliseconds (4 seconds unless said). A new message replaces the shown one.
void showSnackBar(QWidget *context, const QString &text, int msec = 4000);

// A notice with a leading glyph and an action button at its end; the
// button hides the notice and runs `run`.
struct SnackBarAction {
    QString glyph;
    QString label;
    std::function<void()> run;
};
// `maxLines` above 0: the text is laid out at the notice's width and cut
// after that many lines with an ellipsis.
void showSnackBar(QWidget *context, const QString &text, const SnackBarAction &action, int msec = 4000,
                  int maxLines = 0);

