#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

#include <optional>

class QWidget;
class Screen;

// How every screen is opened: full pages on narrow windows, centred
// dialog-style windows on wide ones, dialogs over everything, and sheets.
// Each opener takes ownership of the screen and yields what it closes with
// (an invalid QVariant, "none", when it is dismissed).

// Wide from 900 logical pixels of window width.
inline constexpr double kWideWindowWidth = 900.0;
bool isWideWidth(double width);  // false for NaN
bool isWideWindow(const QWidget *context);

// Decided on the window width at the moment of opening; a dialog-style
// screen stays one when the window is narrowed later.
QCoro::Task<QVariant> pushAdaptiveScreen(Screen *screen, QWidget *context);
// The same, without waiting: shows the screen and returns.
void openAdaptiveScreen(Screen *screen, QWidget *context);

// The main menu's opener: pushAdaptiveScreen on the home screen.
QCoro::Task<QVariant> openScreenFromHome(QWidget *home, Screen *screen);

// A dialog on the root navigator (above dialog-style screens too); a click
// on the barrier or Escape dismisses it.
QCoro::Task<QVariant> showAppDialog(QWidget *context, Screen *content);
// The same dialog over a given host (a navigator of its own, such as the
// lock's), whatever the root navigator is.
QCoro::Task<QVariant> showDialogOver(QWidget *host, Screen *content);

// A bottom sheet over the nearest navigator.
struct SheetOptions {
    // Tall content may use most of the height (otherwise at most 9/16).
    std::optional<bool> scrollControlled;
    // Keeps clear of the top edge.
    bool useSafeArea = false;
    // Dragging the handle down closes the sheet.
    bool enableDrag = false;
    // At most this share of the height (overrides the above when set).
    std::optional<double> maxHeightFraction;
};
QCoro::Task<QVariant> showModalSheet(QWidget *context, Screen *content, const SheetOptions &options = {});

// A result that is a truth value; none and anything else count as false.
bool resultIsTrue(const QVariant &result);
