#include "app/kit/app_theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>

// The resources of a static library are registered by hand.
static void registerFontResources()
{
    Q_INIT_RESOURCE(fonts);
}

namespace {

// Loads the bundled Be Vietnam Pro faces once; false when none loads.
bool loadAppFonts()
{
    static const bool loaded = [] {
        registerFontResources();
        bool any = false;
        for (const char *file : {":/fonts/BeVietnamPro_400Regular.ttf", ":/fonts/BeVietnamPro_600SemiBold.ttf",
                                 ":/fonts/BeVietnamPro_700Bold.ttf"})
            any = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 || any;
        return any;
    }();
    return loaded;
}

AppTheme &themeSlot()
{
    static AppTheme theme = buildAppTheme(Brightness::light);
    return theme;
}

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

QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString buildStyleSheet(const AppTheme &t)
{
    // Widgets opt into a look with the "kind" property; plain widgets take
    // the palette.
    return QStringLiteral(R"(
QWidget#rootApplication, QWidget[kind="page"] { background: %1; }
QLabel { color: %2; }
QLabel[kind="secondary"] { color: %3; }
QLabel[kind="title"] { color: %2; }
QFrame[kind="card"] { background: %4; border: 1px solid %5; border-radius: %6px; }
QFrame[kind="dialog"] { background: %4; border: 1px solid %5; border-radius: %7px; }
QFrame[kind="sheet"] { background: %4; border: 1px solid %5; border-top-left-radius: %8px;
                       border-top-right-radius: %8px; border-bottom-left-radius: 0; border-bottom-right-radius: 0; }
QFrame[kind="divider"] { background: %5; border: none; min-height: 1px; max-height: 1px; }
QFrame[kind="dragHandle"] { background: %9; border: none; border-radius: 2px; }
QFrame[kind="snackBar"] { background: %2; border-radius: %10px; }
QLabel[kind="snackBarText"] { color: %4; }
QPushButton { border-radius: %11px; padding: 10px 18px; min-height: 20px; }
QPushButton[kind="filled"] { background: %12; color: %13; border: none; font-weight: 600; }
QPushButton[kind="filled"]:hover { background: %14; }
QPushButton[kind="filled"]:disabled { background: %15; color: %3; }
QPushButton[kind="text"] { background: transparent; color: %12; border: none; font-weight: 600; }
QPushButton[kind="text"]:hover { background: %16; }
QPushButton[kind="text"]:disabled { color: %3; }
QPushButton[kind="danger"] { background: %17; color: #ffffff; border: none; font-weight: 600; }
QPushButton[kind="danger"]:disabled { background: %15; color: %3; }
QToolButton { border: none; border-radius: %11px; background: transparent; color: %2; padding: 6px; }
QToolButton:hover { background: %16; }
QToolButton[kind="chip"] { border: 1px solid %5; border-radius: %18px; padding: 6px 12px; }
QLineEdit { background: %4; color: %2; border: 1px solid %9; border-radius: %19px; padding: 10px 12px;
            selection-background-color: %12; selection-color: %13; }
QLineEdit:focus { border: 2px solid %12; padding: 9px 11px; }
QAbstractButton[kind="choiceRow"] { background: transparent; border: none; border-radius: %11px; text-align: left; }
QAbstractButton[kind="choiceRow"]:hover { background: %16; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
)")
        .arg(rgb(t.background), rgb(t.text), rgb(t.secondaryText), rgb(t.surface), rgb(t.border))
        .arg(t.radiusCard)
        .arg(t.radiusDialog)
        .arg(t.radiusSheetTop)
        .arg(rgb(t.outline))
        .arg(t.radiusSnackBar)
        .arg(t.radiusButton)
        .arg(rgb(t.accent), rgb(t.onAccent), rgb(t.accent.darker(112)), rgb(t.disabledChoice),
             rgba(QColor(t.accent.red(), t.accent.green(), t.accent.blue(), 28)), rgb(t.error))
        .arg(t.radiusChip)
        .arg(t.radiusField);
}

} // namespace

AppTheme buildAppTheme(Brightness brightness)
{
    const bool light = brightness == Brightness::light;
    AppTheme t;
    t.brightness = brightness;
    t.brand = QColor(0x0E6B5C);
    t.accent = light ? QColor(0x0E6B5C) : QColor(0x6FD3BC);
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

    t.fontFamily = QStringLiteral("Be Vietnam Pro");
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
    p.setColor(QPalette::Disabled, QPalette::Text, t.secondaryText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, t.secondaryText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, t.secondaryText);
    t.palette = p;
    t.styleSheet = buildStyleSheet(t);
    return t;
}

Qt::Alignment leadingTextAlignment()
{
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    return Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
}

const AppTheme &currentTheme()
{
    return themeSlot();
}

void applyAppTheme(Brightness brightness)
{
    themeSlot() = buildAppTheme(brightness);
    const AppTheme &t = themeSlot();
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    loadAppFonts();
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(t.palette);
    QApplication::setFont(t.body);
    qApp->setStyleSheet(t.styleSheet);
}
