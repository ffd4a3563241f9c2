#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>

enum class Brightness { light, dark };

class QWidget;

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

    // Colours with one meaning on every screen, the same in both brightnesses.
    QColor red;            // protection warnings, blocked items
    QColor green;          // a protection in order, allowed, online
    QColor tealGreen;      // usage bars, a limit reached
    QColor orange;         // requests, pauses, the owner's role; today's usage bar
    QColor overLimit;      // a usage bar above its day's limit
    QColor limitLine;      // a day's limit marker in the usage chart
    QColor mapBlue;        // a map's history line and dots, the own position
    QColor mapMarkFill;    // inside a map's dots and around its pins: white
    QColor mapShadow;      // the soft shadow under map marks
    QColor mapLabelHalo;   // behind a label on the map's tiles
    QColor mapLabelText;   // a label on the map (dark: the tiles are light)
    QColor amber;          // offline devices
    QColor untilMorning;   // the lock until the morning (purple 8A56C2)
    QColor lockAll;        // the lock of the entry that locks all of a child's devices (orange D9653B)
    QColor alert;          // missing permissions, stopping an app
    QColor grey;           // the viewer's role
    QColor mutedText;      // explanations on device pages
    QColor inkText;        // status lines on device cards
    QColor mutedSurface;   // empty bars, "off" pills, plain notices
    QColor mutedOutline;   // days without data
    QColor cardOutline;    // device page cards, the rail's child blocks
    QColor fieldOutline;   // boxed text fields; devices not seen lately
    QColor dataDay;        // days with data
    QColor liveDot;        // the status card's online mark
    QColor idleDot;        // the status card's offline mark
    QColor onTint;         // text and marks on coloured fills
    QColor timeLow;        // the time ring's arc when little time is left (amber E3A93C)
    QColor noticeFill;     // the notice badge over a device's picture (black, 90 %)
    QColor pillOn;         // an "on" pill's fill
    QColor iconFill;       // behind a sheet's heading icon
    QColor updateFill;     // the child-update card
    QColor updateBorder;
    QColor statusFrom;     // the status card's gradient
    QColor statusTo;
    QColor lockedFrom;     // the same while the device is locked
    QColor lockedTo;
    QColor remoteBackdrop; // behind a child's remote picture (very dark grey)
    QColor sessionOpen;    // a live session that has not ended (history)
    QColor sessionClosed;  // one that ended
    QList<QColor> avatarPalette;     // letter avatars, by name
    QList<QColor> googleMarkColours; // the sweep of the Google mark, closed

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

// Text styles for fonts set in code: labels whose font is set directly and
// painted text. Each sets a size and weight on the base font and keeps the
// rest (family, letter spacing); "strong" and "semibold" keep its size.
enum class TextStyle {
    strong,          // bold, the base size
    semibold,        // semibold, the base size
    caption,         // 12 px: the maker line, notices
    captionStrong,   // 12 px bold: role badges
    mapLabel,        // 11 px bold: labels on a map
    note,            // 13 px: explanations under fields
    choiceTitle,     // 15 px semibold: choice rows, the language button
    choiceTitleLarge, // 19 px semibold: the language picker's rows
    stepTitle,       // 15 px bold: help sections
    sectionTitle,    // 16 px bold: section headers, request titles
    headline,        // 20 px: sheet headings, toolbar glyphs
    googleGlyph,     // 22 px bold: the Google mark
    pinDigits,       // 24 px: PIN entry
    codeEntry,       // 26 px bold: typing an invitation code
    display,         // 34 px: codes read out, option glyphs
    tileGlyph,       // 36 px: a device tile's icon
    clock,           // 40 px: the time picker
    codeDisplay,     // 40 px bold: an invitation code
    offTitle,        // 18 px: a switched-off feature's title
    offGlyph,        // 48 px: a switched-off feature's icon
    emptyGlyph,      // 56 px: an empty list's icon
    heroGlyph,       // 64 px: a page's heading icon
    pillGlyph,       // 16 px: a camera status pill's icon
    controlGlyph,    // 28 px: a round camera control's glyph
    talkGlyph,       // 40 px: the push-to-talk circle's glyph
    // Device pages, in points.
    cardDetail,      // 9 pt: a gauge's caption
    statusDetail,    // 11 pt: status card details
    invitationTitle, // 11.625 pt bold
    cardHeading,     // 12 pt bold
    noticeBadge,     // 12 pt: the notice badge over a device's picture
    pageTitle,       // 15 pt bold: editor titles, the status card's name
    passwordTitle,   // 16 pt bold
    statusLine,      // 17 pt bold: the status card's status
    gaugeValue,      // 18 pt bold
    limitValue,      // 22 pt bold
    removalCode,     // 24 pt bold
    pairingCode,     // 34 pt bold
    tileSubtitle,    // 12 pt: an action tile's and a feature card's second line
    featureTitle,    // 14 pt bold: a feature card's title
    pillText,        // 11.5 pt bold: a feature card's on/off pill
    actionText,      // 12.5 pt: a card's "details" action
    issueTitle,      // 13 pt semibold: a protection card's title
};

// The base font in the given text style.
QFont appFont(TextStyle style, QFont base);

// Text starts at the layout's leading edge whatever its own script's
// direction (an Arabic name in an English list, a Latin one in Arabic).
Qt::Alignment leadingTextAlignment();

// The theme in force (light until the root application applies one).
const AppTheme &currentTheme();

// Sets the widget's style roles: one or more words of the style sheet's
// "kind" property ("card", "muted bold", "dot green"), and restyles it when
// they change. The words:
// - text colours: muted, secondary, error, warning, accent, brand, red, green,
//   teal, orange, amber, purple (the lock until the morning), alert, grey, ink, plain, strong, onAccent, onTint (white on
//   a fill); weights medium, semibold, bold; sizes caption, compact, detail,
//   note, glyphMini, glyphSmall, glyph, hero, dialogTitle, sheetTitle,
//   sheetTitleLarge; spacing spaced, indented;
// - boxes that take a colour word: tint and tintRow (tinted cards and rows),
//   actionTile (focused: with a border in the colour),
//   banner, dot (with small; hollow: an empty ring), roleBadge, bar (a progress bar's fill; wide);
// - the kit: page, card, dialog, sheet, divider, rule, snackBar, filled, text,
//   danger, solid, solidDanger, outlined, google, leading, bare (faded),
//   suggestion, chip, language, menuButton, pin, boxed, choiceRow, warningCard;
// - components: panel, tabBar, pill (on), badge (orange), powerChip, errorBox,
//   stepIcon, stepNumber, iconBubble, bubble, railEntry (selected),
//   railBlock, notice (plain), updateCard, invitation, option (chosen),
//   optionPanel (error), statusFrame (locked), glass, glassButton,
//   onTintOutline, viewerArrow (a paging arrow with a dark backing over any
//   picture), dayBadge (on), sideRow, redWhenOn, splitDivider (a 1-pixel line between two panes), mapButton (a round
//   button over a map).
void setStyleRole(QWidget *widget, const QString &roles);

// Makes the theme current and applies its palette, font and style sheet to
// the application; every widget restyles at once.
void applyAppTheme(Brightness brightness);

// Start-up: the first frame (the logo) shows no text, so the bundled faces
// can wait until it is on screen. After deferAppFonts(), applyAppTheme
// leaves them out until loadDeferredAppFonts(), which loads them before
// the first screen with text is made.
void deferAppFonts();
void loadDeferredAppFonts();
