#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

enum class Brightness { light, dark };

// The look of every screen, derived once per brightness: colours, text
// styles, corner radii and the application style sheet. Screens take their
// colours and fonts from currentTheme(), never from literals.
struct AppTheme {
    Brightness brightness = Brightness::light;

    // Colours.
    QColor accent;         // chosen items, focus, filled buttons
    QColor brand;          // 0E6B5C in both brightnesses
    QColor onAccent;
    QColor background;     // window
    QColor surface;        // cards, dialogs, sheets
    QColor border;         // 1-point card and field borders
    QColor text;
    QColor secondaryText;
    QColor outline;        // unselected marks, dividers
    QColor strongText;     // headings on surfaces
    QColor warning;        // amber
    QColor highlight;      // orange
    QColor error;
    QColor disabledChoice;
    QColor barrier;        // behind dialogs and sheets

    // Text styles (sizes in logical pixels).
    QString fontFamily;
    QFont body;
    QFont small;
    QFont heading1;  // weight 700, letter spacing -0.3
    QFont heading2;  // weight 700, letter spacing -0.2
    QFont heading3;  // weight 600
    QFont topBarTitle;  // 20, weight 700, letter spacing -0.2

    // Corner radii.
    int radiusCard = 22;
    int radiusField = 16;
    int radiusButton = 16;
    int radiusSnackBar = 14;
    int radiusDialog = 24;
    int radiusChip = 12;
    int radiusSheetTop = 28;

    QPalette palette;
    QString styleSheet;
};

AppTheme buildAppTheme(Brightness brightness);

// Text starts at the layout's leading edge whatever its own script's
// direction (an Arabic name in an English list, a Latin one in Arabic).
Qt::Alignment leadingTextAlignment();

// The theme in force (light until the root application applies one).
const AppTheme &currentTheme();

// Makes the theme current and applies its palette, font and style sheet to
// the application; every widget restyles at once.
void applyAppTheme(Brightness brightness);
