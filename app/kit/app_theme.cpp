/*
 * Builds the colours, fonts, palette and style sheet for one brightness and installs them on the
 * running application. One theme lives in a static slot: currentTheme reads it and applyAppTheme
 * refills it, so a reference stays valid while its values change. Widgets get their look through
 * the "kind" property, a list of words that setStyleRole writes and the style sheet's selectors
 * match, while appFont gives sizes and weights to texts styled by font. Deferring the fonts has an
 * effect when it is asked for before applyAppTheme first loads them.
 */
#include "app/kit/app_theme.h"
#include "app/kit/live_palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <utility>

// The resources of a static library are registered by hand.
static void registerFontResources()
{
    // The macro declares an outside function by name, so it has to be used in a function of the
    // global namespace; inside the unnamed namespace below it would not link.
    Q_INIT_RESOURCE(fonts);
}

namespace {

// Loads the bundled Be Vietnam Pro faces once; false when none loads.
bool loadAppFonts()
{
    // The lambda runs on the first call and its result is kept, so a failed load is not tried
    // again. The resources are registered first because the ":/fonts" paths do not exist until
    // then. QFontDatabase needs a GUI application, so no call may come before there is one.
    static const bool loaded = [] {
        registerFontResources();
        // In the loop, addApplicationFont stands left of the || so that it runs for the remaining
        // files too; with "any ||" in front, the first success would skip the rest. It returns -1
        // on failure, hence the >= 0.
        bool any = false;
        for (const char *file : {":/fonts/BeVietnamPro_400Regular.ttf", ":/fonts/BeVietnamPro_600SemiBold.ttf",
                                 ":/fonts/BeVietnamPro_700Bold.ttf"})
            any = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 || any;
        return any;
    }();
    return loaded;
}

bool &appFontsDeferred()
{
    static bool deferred = false;
    return deferred;
}

// Set while the theme is as first built, before it was applied: applying
// it in the same brightness then takes it as it is.
bool &themeAsFirstBuilt()
{
    static bool fresh = false;
    return fresh;
}

AppTheme &themeSlot()
{
    // The comma expression marks the theme as fresh in the same one-time initialization that
    // builds it. The first use thus builds the light theme, even when currentTheme is called
    // before applyAppTheme.
    static AppTheme theme = (themeAsFirstBuilt() = true, buildAppTheme(Brightness::light));
    return theme;
}

// Size and spacing are both in pixels: a letterSpacing of -0.3 sets letters 0.3 pixels closer, and
// 0 leaves the font's default.
QFont makeFont(const QString &family, int pixelSize, int weight, qreal letterSpacing = 0)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString rgb(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Alpha is written on the 0 to 255 scale: black at 150 gives rgba(0,0,0,150), about 59 percent
// cover.
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// An rgba() of the colour at the given opacity (0-255).
QString tint(const QColor &c, int alpha)
{
    // The colour's own alpha is replaced, not multiplied: #0E6B5C with 28 gives
    // rgba(14,107,92,28), about 11 percent cover.
    return rgba(QColor(c.red(), c.green(), c.blue(), alpha));
}

// Fills {name} placeholders from the map.
QString fill(QString text, const QList<std::pair<const char *, QString>> &values)
{
    // The braces belong to the search text, so {error} leaves {errorTint} alone, and a rule's own
    // opening brace, followed by a space, matches no name. A placeholder missing from the map
    // stays in the text as typed and spoils its declaration, so add a name to the map together
    // with the rule that uses it.
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return text;
}

// The kit's own looks: pages, cards, dialogs, buttons, fields.
QString kitRules(const AppTheme &t)
{
    // "~=" matches one word of the property's list, so looks can be combined, while the danger
    // rules use "=" and apply when "danger" is the whole value. A focused QLineEdit swaps a border
    // of 1 with padding 10 and 12 for a border of 2 with padding 9 and 11: 1 + 10 = 2 + 9 and 1 +
    // 12 = 2 + 11, so the text does not move. Change border and padding together. The boxed rule
    // names :focus as well, which keeps its thin border while focused.
    return fill(QStringLiteral(R"(
QWidget#rootApplication, QWidget[kind~="page"] { background: {background}; }
QLabel { color: {text}; }
QLabel[kind~="secondary"] { color: {secondary}; }
QLabel[kind~="title"] { color: {text}; }
QFrame[kind~="card"] { background: {surface}; border: 1px solid {border}; border-radius: {radiusCard}px; }
QFrame[kind~="dialog"] { background: {surface}; border: 1px solid {border}; border-radius: {radiusDialog}px; }
QFrame[kind~="sheet"] { background: {surface}; border: 1px solid {border}; border-top-left-radius: {radiusSheet}px;
                       border-top-right-radius: {radiusSheet}px; border-bottom-left-radius: 0; border-bottom-right-radius: 0; }
QFrame[kind~="divider"] { background: {border}; border: none; min-height: 1px; max-height: 1px; }
QFrame[kind~="splitDivider"] { background: {border}; border: none; }
QFrame[kind~="rule"] { background: {outline}; border: none; }
QFrame[kind~="dragHandle"] { background: {outline}; border: none; border-radius: 2px; }
QFrame[kind~="snackBar"] { background: {text}; border-radius: {radiusSnackBar}px; }
QLabel[kind~="snackBarText"] { color: {surface}; }
QPushButton { border-radius: {radiusButton}px; padding: 10px 18px; min-height: 20px; }
QPushButton[kind~="filled"] { background: {accent}; color: {onAccent}; border: none; font-weight: 600; }
QPushButton[kind~="filled"]:hover { background: {accentHover}; }
QPushButton[kind~="filled"]:disabled { background: {disabledChoice}; color: {secondary}; }
QPushButton[kind~="text"] { background: transparent; color: {accent}; border: none; font-weight: 600; }
QPushButton[kind~="text"]:hover { background: {accentWash}; }
QPushButton[kind~="text"]:disabled { color: {secondary}; }
QPushButton[kind="danger"] { background: {error}; color: {onTint}; border: none; font-weight: 600; }
QPushButton[kind="danger"]:disabled { background: {disabledChoice}; color: {secondary}; }
QPushButton[kind~="solid"] { background: {accent}; color: {onAccent}; border: none; border-radius: {radiusButton}px;
                            font-weight: 600; }
QPushButton[kind~="solid"]:disabled { background: {disabledChoice}; }
QPushButton[kind~="solidDanger"] { background: {error}; color: {onTint}; border: none; border-radius: {radiusButton}px;
                                  font-weight: 600; }
QPushButton[kind~="solidDanger"]:disabled { background: {disabledChoice}; }
QPushButton[kind~="outlined"] { background: transparent; color: {accent}; border: 1px solid {outline}; font-weight: 600; }
QPushButton[kind~="google"] { background: {surface}; color: {text}; border: 1px solid {outline};
                             border-radius: {radiusButton}px; }
QPushButton[kind~="google"]:disabled { color: {secondary}; }
QPushButton[kind~="leading"] { text-align: left; }
QPushButton[kind~="bare"] { border: none; }
QPushButton[kind~="bare"][kind~="faded"] { color: {faded}; }
QPushButton[kind~="suggestion"] { padding: 3px 10px; min-height: 0; border: 1px solid {outline}; border-radius: {radiusChipHalf}px; }
QPushButton[kind~="pill"] { padding: 4px 12px; min-height: 0; border: 1px solid {outline}; border-radius: {radiusChipHalf}px; }
QPushButton[kind~="pill"][kind~="on"] { background: {accentTint}; color: {accent}; border-color: {accent}; }
QPushButton[kind~="pill"]:checked { background: {accentTint}; color: {accent}; border-color: {accent}; font-weight: 700; }
QPushButton[kind~="sideRow"] { text-align: left; font-weight: 500; color: {text}; }
QPushButton[kind~="sideRow"]:checked { font-weight: 700; color: {accent}; background: {accentTint}; border-radius: 12px; }
QToolButton { border: none; border-radius: {radiusButton}px; background: transparent; color: {text}; padding: 6px; }
QToolButton:hover { background: {accentWash}; }
QToolButton[kind~="chip"] { border: 1px solid {border}; border-radius: {radiusChip}px; padding: 6px 12px; }
QPushButton[kind~="chip"] { border: 1px solid {border}; border-radius: {radiusChip}px; padding: 6px 12px; background: transparent; }
QPushButton[kind~="chip"]:checked { background: {accent}; color: {onAccent}; border-color: {accent}; }
QPushButton[kind~="chip"][kind~="chosen"] { background: {accent}; color: {onAccent}; border-color: {accent}; }
QToolButton[kind~="chip"]:checked { background: {accentTint}; border-color: {accent}; color: {accent}; font-weight: 700; }
QToolButton[kind~="mapButton"] { background: {surface}; border: 1px solid {border}; border-radius: 20px; color: {accent}; }
QToolButton[kind~="mapButton"]:hover { background: {accentWash}; }
QToolButton[kind~="language"] { padding: 0 14px; }
QToolButton[kind~="menuButton"]::menu-indicator { image: none; width: 0; }
QLineEdit { background: {surface}; color: {text}; border: 1px solid {outline}; border-radius: {radiusField}px; padding: 10px 12px;
            selection-background-color: {accent}; selection-color: {onAccent}; }
QLineEdit:focus { border: 2px solid {accent}; padding: 9px 11px; }
QLineEdit[kind~="pin"] { border-radius: 4px; lineedit-password-character: 8226; }
QLineEdit[kind~="boxed"], QLineEdit[kind~="boxed"]:focus { border: 1px solid {fieldOutline}; border-radius: 8px; padding: 8px; }
QAbstractButton[kind~="choiceRow"] { background: transparent; border: none; border-radius: {radiusButton}px; text-align: left; }
QAbstractButton[kind~="choiceRow"]:hover { background: {accentWash}; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QFrame[kind~="warningCard"] { background: {errorTint}; border: 1px solid {errorEdge}; border-radius: {radiusCard}px; }
)"),
                {{"background", rgb(t.background)}, {"text", rgb(t.text)}, {"secondary", rgb(t.secondaryText)},
                 {"surface", rgb(t.surface)}, {"border", rgb(t.border)}, {"outline", rgb(t.outline)},
                 {"accent", rgb(t.accent)}, {"onAccent", rgb(t.onAccent)}, {"accentHover", rgb(t.accent.darker(112))},
                 {"accentWash", tint(t.accent, 28)}, {"accentTint", tint(t.accent, 36)},
                 {"disabledChoice", rgb(t.disabledChoice)}, {"error", rgb(t.error)}, {"errorTint", tint(t.error, 28)},
                 {"errorEdge", tint(t.error, 90)}, {"onTint", rgb(t.onTint)}, {"fieldOutline", rgb(t.fieldOutline)}, {"faded", tint(t.text, 97)},
                 {"radiusCard", QString::number(t.radiusCard)}, {"radiusDialog", QString::number(t.radiusDialog)},
                 {"radiusSheet", QString::number(t.radiusSheetTop)}, {"radiusSnackBar", QString::number(t.radiusSnackBar)},
                 {"radiusButton", QString::number(t.radiusButton)}, {"radiusChip", QString::number(t.radiusChip)},
                 {"radiusChipHalf", QString::number(t.radiusChip / 2)}, {"radiusField", QString::number(t.radiusField)}});
}

// The named colours: a text colour for every word, and the tinted boxes,
// dots, badges and banners that take one.
QString toneRules(const AppTheme &t)
{
    // Pairs a word used in "kind" with a theme colour. Renaming a word silently takes the look
    // from widgets that still use the old one. Rules are written in this order, so of two colour
    // words on one widget the later in the list wins. Word and member can differ: "purple" is
    // untilMorning and "neutral" is fieldOutline.
    const QList<std::pair<const char *, QColor>> tones{
        {"muted", t.mutedText},   {"secondary", t.secondaryText}, {"error", t.error},   {"warning", t.warning},
        {"accent", t.accent},     {"brand", t.brand},             {"red", t.red},       {"green", t.green},
        {"teal", t.tealGreen},    {"orange", t.orange},           {"amber", t.amber},   {"alert", t.alert},
        {"purple", t.untilMorning},
        {"grey", t.grey},         {"ink", t.inkText},             {"plain", t.text},    {"onAccent", t.onAccent},
        {"neutral", t.fieldOutline}, {"live", t.liveDot},         {"idle", t.idleDot},  {"data", t.dataDay},
        {"faint", t.mutedOutline}, {"strong", t.strongText}};
    QString rules;
    for (const auto &[name, colour] : tones) {
        const QString word = QLatin1String(name);
        // The names c10 to c16 give the cover in percent, the map gives it out of 255: 25 is about
        // 10 percent, 30 about 12, 33 about 13 and 41 about 16. A box of kind "actionTile teal
        // focused" gets the background rgba(28,140,119,30) and a border of 2 pixels in #1c8c77.
        rules += fill(QStringLiteral(R"(
QWidget[kind~="{w}"] { color: {c}; }
QFrame[kind~="tint"][kind~="{w}"] { background: {c10}; border-radius: 14px; }
QFrame[kind~="tintRow"][kind~="{w}"] { background: {c12}; border-radius: 14px; }
QFrame[kind~="iconBox"][kind~="{w}"] { background: {c16}; border-radius: 11px; }
QFrame[kind~="actionTile"][kind~="{w}"] { background: {c12}; border-radius: 14px; }
QFrame[kind~="actionTile"][kind~="focused"][kind~="{w}"] { border: 2px solid {c}; }
QLabel[kind~="banner"][kind~="{w}"] { background: {c}; color: {onTint}; font-weight: bold; font-size: 16pt;
                                     border-radius: 14px; padding: 12px; }
QLabel[kind~="dot"][kind~="{w}"] { background: {c}; }
QFrame[kind~="callBanner"][kind~="{w}"] { background: {dark}; }
QLabel[kind~="roleBadge"][kind~="{w}"] { color: {c}; background: {c13}; border-radius: 8px; padding: 2px 8px; }
QProgressBar[kind~="bar"][kind~="{w}"]::chunk { background: {c}; }
)"),
                      {{"w", word}, {"c", rgb(colour)}, {"c10", tint(colour, 25)}, {"c12", tint(colour, 30)},
                       {"c13", tint(colour, 33)}, {"c16", tint(colour, 41)}, {"onTint", rgb(t.onTint)}, {"dark", rgb(colour.darker(150))}});
    }
    return rules;
}

// Looks of single components on the family, home and device screens.
QString componentRules(const AppTheme &t)
{
    // Two things decide between these rules and the colour words. Among equally specific selectors
    // the later wins: on a dot with both "red" and "hollow", the hollow rule here keeps the
    // background transparent. A more specific selector wins wherever it stands: a "bar red" keeps
    // its red chunk although the plain bar rule here sets tealGreen. The bubble uses the fifth
    // avatar colour, so reordering avatarPalette recolours it.
    return fill(QStringLiteral(R"(
QWidget[kind~="onTint"] { color: {onTint}; background: transparent; }
QLabel[kind~="dot"] { border-radius: 4px; }
QLabel[kind~="dot"][kind~="small"] { border-radius: 3px; }
QLabel[kind~="dot"][kind~="hollow"] { background: transparent; border: 1px solid {secondary}; }
QLabel[kind~="badge"] { background: {red}; color: {onTint}; border-radius: 8px; padding: 0 6px; }
QLabel[kind~="badge"][kind~="orange"] { background: {orange}; color: {onTint}; padding: 0 4px; font-size: 11px;
                                       font-weight: 700; }
QLabel[kind~="pill"] { background: {mutedSurface}; color: {muted}; border-radius: 8px; padding: 2px 8px; }
QLabel[kind~="pill"][kind~="on"] { background: {pillOn}; color: {brand}; }
QLabel[kind~="powerChip"] { border: 1px solid {secondary}; border-radius: 10px; padding: 2px 8px; }
QLabel[kind~="errorBox"] { background: {errorFill}; color: {error}; padding: 12px; border-radius: 12px; }
QLabel[kind~="stepIcon"] { background: {brandWash}; border-radius: 11px; font-size: 20px; }
QLabel[kind~="stepNumber"] { background: {brand}; color: {onTint}; font-weight: bold; border-radius: 13px; }
QLabel[kind~="iconBubble"] { background: {iconFill}; color: {brand}; border-radius: 20px; font-size: 18pt; }
QLabel[kind~="bubble"] { background: {bubble}; padding: 10px 14px; border-top-left-radius: 4px;
                        border-top-right-radius: 16px; border-bottom-left-radius: 16px; border-bottom-right-radius: 16px; }
QFrame[kind~="panel"] { background: {surface}; border: 1px solid {cardOutline}; border-radius: 14px; }
QFrame[kind~="tabBar"] { background: {surface}; border: 1px solid {cardOutline}; border-radius: 22px; }
QFrame[kind~="railEntry"] { border-radius: 10px; }
QFrame[kind~="railEntry"][kind~="selected"] { background: {brandRail}; }
QFrame[kind~="railBlock"] { border-left: 2px solid {cardOutline}; margin-left: 13px; }
QFrame[kind~="notice"] { background: {brandNotice}; border-radius: 14px; }
QFrame[kind~="notice"][kind~="plain"] { background: {mutedSurface}; }
QFrame[kind~="updateCard"] { background: {updateFill}; border: 1px solid {updateBorder}; border-radius: 14px; }
QFrame[kind~="invitation"] { background: {invitationFill}; border: 1px solid {invitationEdge}; border-radius: 18px; }
QFrame[kind~="option"] { background: {surface}; border: 2px solid transparent; border-radius: 16px; }
QFrame[kind~="option"][kind~="chosen"] { border-color: {brand}; }
QFrame[kind~="optionPanel"] { border: 1px solid {outline}; border-radius: 16px; }
QFrame[kind~="optionPanel"][kind~="error"] { border-color: {error}; }
QFrame[kind~="statusFrame"] { border-radius: 18px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,
                             stop:0 {statusFrom}, stop:1 {statusTo}); }
QFrame[kind~="statusFrame"][kind~="locked"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,
                                             stop:0 {lockedFrom}, stop:1 {lockedTo}); }
QFrame[kind~="glass"] { background: {glass}; border-radius: 12px; }
QPushButton[kind~="glassButton"] { border-radius: 25px; background: {glass}; border: 1px solid {glassEdge};
                                  color: {onTint}; font-size: 20px; padding: 0; min-width: 48px; max-width: 48px;
                                  min-height: 48px; max-height: 48px; }
QPushButton[kind~="onTintOutline"] { color: {onTint}; border: 1px solid {glassLine}; border-radius: 8px; padding: 4px 10px;
                                    background: transparent; }
QPushButton[kind~="dayBadge"] { border-radius: 20px; background: {mutedSurface}; }
QPushButton[kind~="dayBadge"][kind~="on"] { background: {brand}; color: {onTint}; }
QProgressBar[kind~="bar"] { background: {mutedSurface}; border: none; border-radius: 3px; }
QProgressBar[kind~="bar"]::chunk { background: {tealGreen}; border-radius: 3px; }
QProgressBar[kind~="bar"][kind~="wide"] { border-radius: 4px; }
QProgressBar[kind~="bar"][kind~="wide"]::chunk { border-radius: 4px; }
QCheckBox[kind~="redWhenOn"]::indicator:checked { background: {red}; }
QFrame[kind~="hourHeader"] { border: none; border-bottom: 2px solid {brand}; }
)"),
                {{"onTint", rgb(t.onTint)}, {"red", rgb(t.red)}, {"orange", rgb(t.orange)},
                 {"mutedSurface", rgb(t.mutedSurface)}, {"muted", rgb(t.mutedText)}, {"pillOn", rgb(t.pillOn)},
                 {"brand", rgb(t.brand)}, {"secondary", rgb(t.secondaryText)}, {"error", rgb(t.error)},
                 {"errorFill", rgb(t.error.lighter(185))}, {"brandWash", tint(t.brand, 36)},
                 {"iconFill", rgb(t.iconFill)}, {"bubble", tint(t.avatarPalette.value(4), 41)},
                 {"surface", rgb(t.surface)}, {"cardOutline", rgb(t.cardOutline)}, {"brandRail", tint(t.brand, 30)},
                 {"brandNotice", tint(t.brand, 31)}, {"updateFill", rgb(t.updateFill)},
                 {"updateBorder", rgb(t.updateBorder)}, {"invitationFill", tint(t.tealGreen, 36)},
                 {"invitationEdge", tint(t.brand, 89)}, {"outline", rgb(t.outline)},
                 {"statusFrom", rgb(t.statusFrom)}, {"statusTo", rgb(t.statusTo)}, {"lockedFrom", rgb(t.lockedFrom)},
                 {"lockedTo", rgb(t.lockedTo)}, {"glass", tint(t.onTint, 46)}, {"glassEdge", tint(t.onTint, 64)},
                 {"glassLine", tint(t.onTint, 153)}, {"tealGreen", rgb(t.tealGreen)}});
}

// The dark call screens: black page, white texts, round controls.
QString callRules(const AppTheme &t)
{
    // Apart from the group avatar's accent, these colours are the same in both brightnesses, so
    // the call screens stay dark in the light theme too. The "on" and "end" rules are equally
    // specific and "end" stands later, so a control with both words is red.
    return fill(QStringLiteral(R"(
QWidget[kind~="callPage"] { background: {black}; }
QWidget[kind~="callText"] { color: {onTint}; background: transparent; }
QLabel[kind~="callText"][kind~="dim"] { color: {dim}; }
QLabel[kind~="callName"] { color: {onTint}; font-size: 26px; font-weight: bold; background: transparent; }
QLabel[kind~="callAvatar"] { background: {avatar}; color: {onTint}; font-size: 44px; font-weight: bold; border-radius: 48px; }
QLabel[kind~="callBanner"] { background: {shade}; color: {onTint}; border-radius: 10px; padding: 10px 14px; }
QLabel[kind~="callDuration"] { color: {onTint}; background: {shade}; border-radius: 8px; padding: 2px 8px; }
QPushButton[kind~="callControl"] { background: {glass}; color: {onTint}; border: none; font-size: 22px; border-radius: 28px; }
QPushButton[kind~="callControl"][kind~="on"] { background: {light}; color: {black}; }
QPushButton[kind~="callControl"][kind~="end"] { background: {red}; color: {onTint}; }
QPushButton[kind~="viewerArrow"] { background: {shade}; color: {onTint}; border: 1px solid {tile}; font-size: 26px;
                                   border-radius: 30px; }
QPushButton[kind~="viewerArrow"]:disabled { color: {dim}; }
QPushButton[kind~="callAction"] { color: {onTint}; border: none; font-size: 30px; border-radius: 35px; }
QPushButton[kind~="callAction"][kind~="red"] { background: {red}; }
QPushButton[kind~="callAction"][kind~="green"] { background: {green}; }
QLabel[kind~="callAvatar"][kind~="group"] { background: {accent}; font-size: 40px; }
QWidget[kind~="callTile"] { background: {tile}; border-radius: 12px; }
QPushButton[kind~="callAgain"] { background: {light}; color: {black}; border: none; border-radius: 18px;
                                padding: 8px 18px; font-weight: 600; }
)"),
                {{"black", rgb(QColor(Qt::black))}, {"onTint", rgb(t.onTint)}, {"dim", tint(t.onTint, 170)},
                 {"avatar", rgb(t.avatarPalette.value(2))}, {"shade", tint(QColor(Qt::black), 150)},
                 {"glass", tint(t.onTint, 46)}, {"light", tint(t.onTint, 235)}, {"red", rgb(t.red)},
                 {"green", rgb(t.green)}, {"accent", rgb(t.accent)}, {"tile", tint(t.onTint, 28)}});
}

// Weights and sizes of text.
QString textRules()
{
    // Returned as it stands, without fill, since it holds no placeholders. Being last in the
    // sheet, its sizes win over equally specific rules before it. A style sheet font also wins
    // over one given with setFont, so a size word and an appFont size on the same text do not add
    // up. The word "note" here is 12.5pt and separate from the 13 pixels of TextStyle::note.
    return QStringLiteral(R"(
QWidget[kind~="medium"] { font-weight: 500; }
QWidget[kind~="semibold"] { font-weight: 600; }
QWidget[kind~="bold"] { font-weight: bold; }
QWidget[kind~="caption"] { font-size: 11px; }
QWidget[kind~="compact"] { font-size: 12px; }
QWidget[kind~="detail"] { font-size: 13.5px; }
QWidget[kind~="glyphMini"] { font-size: 16px; }
QWidget[kind~="glyphSmall"] { font-size: 18px; }
QWidget[kind~="glyph"] { font-size: 20px; }
QWidget[kind~="hero"] { font-size: 64px; }
QWidget[kind~="note"] { font-size: 12.5pt; }
QWidget[kind~="dialogTitle"] { font-weight: bold; font-size: 15pt; }
QWidget[kind~="sheetTitle"] { font-weight: bold; font-size: 16pt; }
QWidget[kind~="sheetTitleLarge"] { font-weight: bold; font-size: 17pt; }
QWidget[kind~="spaced"] { margin-top: 10px; margin-bottom: 4px; }
QWidget[kind~="indented"] { margin-left: 24px; }
)");
}

QString buildStyleSheet(const AppTheme &t)
{
    // Widgets opt into a look with the "kind" property, a list of words;
    // plain widgets take the palette. Later rules win among equals, so the
    // colour words come after the buttons and the components after them.
    return kitRules(t) + toneRules(t) + componentRules(t) + callRules(t) + textRules();
}

} // namespace

// Works on its own copy of the base, so the family, the spacing and whatever else the style does
// not set come from the font passed in.
QFont appFont(TextStyle style, QFont base)
{
    // A row fills pixels or points, not both: QFont keeps one size unit, and the later
    // setPointSizeF below would win.
    struct Look {
        int pixels = 0;   // 0: the base font's size (or points)
        qreal points = 0; // 0: the base font's size (or pixels)
        int weight = 0;   // 0: the base font's weight
    };
    const auto look = [style]() -> Look {
        // Rows read as pixels, points, weight. caption sets 12 pixels and leaves a bold base bold,
        // captionStrong forces bold as well, and strong changes the weight but keeps the base's
        // size.
        switch (style) {
        case TextStyle::strong: return {0, 0, QFont::Bold};
        case TextStyle::semibold: return {0, 0, QFont::DemiBold};
        case TextStyle::caption: return {12, 0, 0};
        case TextStyle::captionStrong: return {12, 0, QFont::Bold};
        case TextStyle::mapLabel: return {11, 0, QFont::Bold};
        case TextStyle::note: return {13, 0, 0};
        case TextStyle::choiceTitle: return {15, 0, QFont::DemiBold};
        case TextStyle::choiceTitleLarge: return {19, 0, QFont::DemiBold};
        case TextStyle::stepTitle: return {15, 0, QFont::Bold};
        case TextStyle::sectionTitle: return {16, 0, QFont::Bold};
        case TextStyle::headline: return {20, 0, 0};
        case TextStyle::googleGlyph: return {22, 0, QFont::Bold};
        case TextStyle::pinDigits: return {24, 0, 0};
        case TextStyle::codeEntry: return {26, 0, QFont::Bold};
        case TextStyle::display: return {34, 0, 0};
        case TextStyle::tileGlyph: return {36, 0, 0};
        case TextStyle::clock: return {40, 0, 0};
        case TextStyle::codeDisplay: return {40, 0, QFont::Bold};
        case TextStyle::offTitle: return {18, 0, 0};
        case TextStyle::offGlyph: return {48, 0, 0};
        case TextStyle::emptyGlyph: return {56, 0, 0};
        case TextStyle::heroGlyph: return {64, 0, 0};
        case TextStyle::pillGlyph: return {16, 0, 0};
        case TextStyle::controlGlyph: return {28, 0, 0};
        case TextStyle::talkGlyph: return {40, 0, 0};
        case TextStyle::cardDetail: return {0, 9, 0};
        // Normal is 400, not 0, so it is applied and takes the boldness off a bold base; a 0 here
        // would keep it.
        case TextStyle::statusDetail: return {0, 11, QFont::Normal};
        // The product is 11.625 points; the fraction is kept because setPointSizeF takes a real
        // number.
        case TextStyle::invitationTitle: return {0, 15.5 * 0.75, QFont::Bold};
        case TextStyle::cardHeading: return {0, 12, QFont::Bold};
        case TextStyle::noticeBadge: return {0, 12, QFont::Normal};
        case TextStyle::pageTitle: return {0, 15, QFont::Bold};
        case TextStyle::passwordTitle: return {0, 16, QFont::Bold};
        case TextStyle::statusLine: return {0, 17, QFont::Bold};
        case TextStyle::gaugeValue: return {0, 18, QFont::Bold};
        case TextStyle::limitValue: return {0, 22, QFont::Bold};
        case TextStyle::removalCode: return {0, 24, QFont::Bold};
        case TextStyle::pairingCode: return {0, 34, QFont::Bold};
        case TextStyle::tileSubtitle: return {0, 12, QFont::Normal};
        case TextStyle::featureTitle: return {0, 14, QFont::Bold};
        case TextStyle::pillText: return {0, 11.5, QFont::Bold};
        case TextStyle::actionText: return {0, 12.5, QFont::Normal};
        case TextStyle::issueTitle: return {0, 13, QFont::DemiBold};
        }
        return {};
    }();
    if (look.pixels > 0)
        base.setPixelSize(look.pixels);
    if (look.points > 0)
        base.setPointSizeF(look.points);
    if (look.weight > 0)
        base.setWeight(QFont::Weight(look.weight));
    return base;
}

// Fills a new theme without touching the running application; installing it is left to
// applyAppTheme. Colours and fonts come first, then the palette and the style sheet made from the
// colours. The corner radii are not assigned here, so the sheet takes the values a new AppTheme
// starts with.
AppTheme buildAppTheme(Brightness brightness)
{
    const bool light = brightness == Brightness::light;
    AppTheme t;
    t.brightness = brightness;
    // Six hex digits are enough: QColor reads a plain number as red, green and blue and makes it
    // opaque. Colours chosen by the light flag have a dark variant; the others are shared by both
    // brightnesses.
    t.brand = QColor(0x0E6B5C);
    // The accent goes from a dark green to a light one in the dark theme, and onAccent below swaps
    // with it: white on #0E6B5C, near-black on #6FD3BC. Change them as a pair, or filled buttons
    // lose their contrast.
    t.accent = light ? QColor(0x0E6B5C) : QColor(0x6FD3BC);
    t.mapBlue = QColor(0x1E7BD8);
    // Map marks stand on light tiles in both brightnesses.
    t.mapMarkFill = QColor(Qt::white);
    t.mapShadow = QColor(0, 0, 0, 20);
    t.mapLabelHalo = QColor(255, 255, 255, 220);
    t.mapLabelText = QColor(0x1B2422);
    t.onAccent = light ? QColor(Qt::white) : QColor(0x0F1A18);
    t.outline = light ? QColor(0xCBC3B5) : QColor(0x3B4D48);
    t.secondaryText = light ? QColor(0x6F7A76) : QColor(0x7D918B);
    t.strongText = light ? QColor(0x444F4B) : QColor(0xC2D0CB);
    t.text = light ? QColor(0x1B2422) : QColor(0xE9F1EE);
    t.background = light ? QColor(0xFAF6EF) : QColor(0x0F1A18);
    t.warning = light ? QColor(0x9A6B12) : QColor(0xF2C46B);
    t.highlight = light ? QColor(0xD9653B) : QColor(0xFFA27C);
    t.surface = light ? QColor(Qt::white) : QColor(0x172522);
    t.border = light ? QColor(0xEDE6DA) : QColor(0x22332F);
    t.disabledChoice = light ? QColor(0xF1ECE3) : QColor(0x162120);
    t.error = light ? QColor(0xBA1A1A) : QColor(0xFFB4AB);
    t.barrier = QColor(0, 0, 0, light ? 110 : 150);

    t.red = QColor(0xC0392B);
    t.green = QColor(0x1E8C55);
    t.tealGreen = QColor(0x1C8C77);
    t.orange = QColor(0xD9653B);
    t.overLimit = QColor(0xD9363E);
    t.limitLine = QColor(0xE08A1E);
    t.amber = QColor(0xB07A10);
    t.untilMorning = QColor(0x8A56C2);
    t.lockAll = QColor(0xD9653B);
    t.alert = QColor(0xC62828);
    t.grey = QColor(0x6B6F80);
    t.mutedText = light ? QColor(0x5F6B73) : QColor(0x98A8A3);
    t.inkText = QColor(0x3D4A52);
    t.mutedSurface = light ? QColor(0xECEFF1) : QColor(0x25352F);
    t.mutedOutline = QColor(0xC5CCD1);
    t.cardOutline = light ? QColor(0xD9DEE3) : QColor(0x2E413C);
    t.fieldOutline = QColor(0x9AA5AB);
    t.dataDay = QColor(0x1DB66E);
    t.liveDot = QColor(0x4CD964);
    t.idleDot = QColor(0xB0B0B0);
    // White in both brightnesses, unlike onAccent: it stands on fills that do not change either,
    // such as red, brand and statusFrom.
    t.onTint = QColor(Qt::white);
    t.timeLow = QColor(0xE3A93C);
    t.noticeFill = QColor(0, 0, 0, 230);
    t.pillOn = QColor(0xD6F2EC);
    t.iconFill = QColor(0xE0F2EF);
    t.updateFill = light ? QColor(0xFFF4E5) : QColor(0x2E2619);
    t.updateBorder = light ? QColor(0xF3D19C) : QColor(0x6B5530);
    t.statusFrom = QColor(0x0E6B5C);
    t.statusTo = QColor(0x1FA38C);
    t.lockedFrom = QColor(0x6D3B1F);
    t.lockedTo = QColor(0xE07A1F);
    t.remoteBackdrop = QColor(0x1C1F22);
    t.sessionOpen = QColor(0xD9653B);
    t.sessionClosed = QColor(0x0E6B5C);
    // The style sheet picks from this list by position: index 2 (#8A56C2) for the call avatar and
    // index 4 (#E3A93C) for the bubble. With fewer than five entries, value(4) would give an
    // invalid colour, so add new colours at the end.
    t.avatarPalette = {QColor(0xD9653B), QColor(0x1C8C77), QColor(0x8A56C2), QColor(0x2F7FC1), QColor(0xE3A93C)};
    t.googleMarkColours = {QColor(0xEA4335), QColor(0xFBBC05), QColor(0x34A853), QColor(0x4285F4), QColor(0xEA4335)};

    // Fonts are looked up by this family name, so it has to match the name inside the bundled
    // files. On a mismatch, or before the files are loaded, Qt substitutes another font.
    t.fontFamily = QStringLiteral("Be Vietnam Pro");
    // The weights in this block are 400, 600 and 700, which the three bundled faces cover; another
    // weight would have no face of its own.
    t.body = makeFont(t.fontFamily, 15, 400);
    t.small = makeFont(t.fontFamily, 13, 400);
    t.heading1 = makeFont(t.fontFamily, 28, 700, -0.3);
    t.heading2 = makeFont(t.fontFamily, 22, 700, -0.2);
    t.heading3 = makeFont(t.fontFamily, 18, 600);
    t.topBarTitle = makeFont(t.fontFamily, 20, 700, -0.2);

    QPalette p;
    p.setColor(QPalette::Window, t.background);
    p.setColor(QPalette::WindowText, t.text);
    p.setColor(QPalette::Base, t.surface);
    p.setColor(QPalette::AlternateBase, t.background);
    p.setColor(QPalette::Text, t.text);
    p.setColor(QPalette::PlaceholderText, t.secondaryText);
    p.setColor(QPalette::Button, t.surface);
    p.setColor(QPalette::ButtonText, t.text);
    p.setColor(QPalette::Highlight, t.accent);
    p.setColor(QPalette::HighlightedText, t.onAccent);
    p.setColor(QPalette::Link, t.accent);
    p.setColor(QPalette::ToolTipBase, t.surface);
    p.setColor(QPalette::ToolTipText, t.text);
    p.setColor(QPalette::Mid, t.outline);
    // The calls above set a role for the active, inactive and disabled groups at once, so these
    // disabled colours have to come after them or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, t.secondaryText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, t.secondaryText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, t.secondaryText);
    t.palette = p;
    // Comes after the colours because it reads them out of t; one assigned below this line would
    // be missing from the sheet.
    t.styleSheet = buildStyleSheet(t);
    return t;
}

Qt::Alignment leadingTextAlignment()
{
    // The direction is read at the call, so a widget aligned earlier keeps its side until it is
    // given a new alignment.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring the side itself. In a right-to-left layout, AlignRight
    // without it would be flipped to the left, undoing the choice made here.
    return Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
}

// Replaces the whole word list instead of adding to it, so a caller passes the full set, for
// example "actionTile teal focused" and later "actionTile teal".
void setStyleRole(QWidget *widget, const QString &roles)
{
    // An unchanged list returns early and spares a repolish. The text is compared as written, so
    // the same words in another order count as a change. A property not yet set reads as an empty
    // string.
    if (widget->property("kind").toString() == roles)
        return;
    widget->setProperty("kind", roles);
    // Property selectors are read when a widget is polished: one not yet
    // polished takes its roles when first shown.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // The selectors were matched at the last polish, so a new value shows after unpolish and
    // polish, in this order; update then asks for a repaint. No rule built here selects a child by
    // its parent's kind, so the children are left alone.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

const AppTheme &currentTheme()
{
    // A colour or font copied from here stays as it was when applyAppTheme refills the slot; code
    // that stores one has to read it again after a change.
    return themeSlot();
}

void applyAppTheme(Brightness brightness)
{
    // Has to come before the flag is read, because the first call of themeSlot builds the theme
    // and sets the flag.
    AppTheme &slot = themeSlot();
    // The exchange reads and clears the flag in one step, and stands left of the || so that it
    // runs whatever the brightness. When the theme is fresh and light is asked for, the flag is
    // true and the brightness matches, so the theme is kept; for dark it is rebuilt. On later
    // calls the flag is false and the theme is rebuilt even in the same brightness.
    if (!std::exchange(themeAsFirstBuilt(), false) || slot.brightness != brightness)
        slot = buildAppTheme(brightness);
    const AppTheme &t = slot;
    // Without a QApplication the slot is filled already, but there is nothing to install the
    // fonts, style and sheet on. No application object at all ends here too, as the cast of null
    // gives null.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (!appFontsDeferred())
        loadAppFonts();
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(t.palette);
    QApplication::setFont(t.body);
    // Setting the sheet makes Qt restyle the widgets that exist, so open windows change with the
    // theme.
    qApp->setStyleSheet(t.styleSheet);
}

void deferAppFonts()
{
    // Read by a later applyAppTheme, which then sets the theme's fonts by name before their files
    // are loaded. Once the fonts are loaded, this call does not unload them.
    appFontsDeferred() = true;
}

void loadDeferredAppFonts()
{
    // Does nothing unless loading was deferred. The flag is cleared in the same step, so a second
    // call returns here, and a later applyAppTheme takes its normal way, where loadAppFonts
    // returns the kept result.
    if (!std::exchange(appFontsDeferred(), false))
        return;
    loadAppFonts();
}

const LivePalette &livePalette()
{
    // These colours do not depend on the brightness, so one constant palette built at first use
    // serves both themes. The values are passed by position, so their order has to follow the
    // declaration of LivePalette.
    static const LivePalette palette{QColor(0xB9, 0x1C, 0x1C), QColor(0xD9, 0x36, 0x3E), QColor(0, 0, 0, 222),
                                     QColor(0xD9, 0x65, 0x3B), QColor(0x9E, 0x9E, 0x9E)};
    return palette;
}
