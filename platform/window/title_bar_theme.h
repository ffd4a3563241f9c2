#pragma once

#include <QByteArray>

#include <optional>

class QWidget;

// Makes the title bar of the widget's top-level window light or dark. On
// X11 this is the window's GTK theme-variant property ("_GTK_THEME_VARIANT"
// = "dark" or "light"), which the common window managers honour; on other
// platforms, or before the window exists, nothing happens.
void setTitleBarDark(QWidget *widget, bool dark);

// The theme variant set on the widget's top-level window, read back from
// the X server; none when there is none or the platform is not X11.
std::optional<QByteArray> titleBarThemeVariant(QWidget *widget);
