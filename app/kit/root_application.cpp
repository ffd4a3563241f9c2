/*
 * Sets up the main window around a Navigator and keeps theme and language current. The constructor
 * registers the navigator, applies brightness and language, and only then pushes the first screen,
 * so that it is built in the final look. Later changes arrive by signal and run the same two
 * functions, applyBrightness() and applyLanguage(). A brightness change also fades out a picture
 * of the old look and marks the screens for rebuilding.
 */
#include "app/kit/root_application.h"

#include "platform/window/title_bar_theme.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/language_sync.h"
#include "app/kit/language_choice.h"
#include "app/kit/language_setting.h"
#include "app/kit/navigator.h"
#include "app/kit/plain_labels.h"
#include "app/kit/screen.h"
#include "app/kit/screen_texts.h"
#include "app/kit/system_color_scheme.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

class GatePlaceholder : public Screen
{
public:
    GatePlaceholder() { setObjectName(QStringLiteral("signInGate")); }

protected:
    void setupContent() override
    {
        auto *layout = new QVBoxLayout(body());
        auto *busy = new QProgressBar(body());
        busy->setObjectName(QStringLiteral("loadingIndicator"));
        // An equal minimum and maximum of 0 make the bar show endless activity instead of a
        // percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(160, 4);
        layout->addStretch(1);
        layout->addWidget(busy, 0, Qt::AlignCenter);
        layout->addStretch(1);
    }
};

} // namespace

Screen *createGatePlaceholder()
{
    return new GatePlaceholder;
}

RootApplication::RootApplication(std::function<Screen *()> firstScreen, QWidget *parent)
    : QWidget(parent)
    , m_navigator(new Navigator(this))
    , m_colorScheme(new SystemColorScheme(this))
{
    setObjectName(QStringLiteral("rootApplication"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    setRootNavigator(m_navigator);
    // Comes before the first push, so that the filter is there when the first screen's labels are
    // polished.
    showLabelsAsPlainText(this);

    QStringList tableLanguages = textTables::shared().languages();
    tableLanguages.sort();
    setScreenTableLanguages(tableLanguages);

    // The window isn't visible yet, so this first call sets the theme without a fade.
    applyBrightness();
    connect(m_colorScheme, &SystemColorScheme::changed, this, &RootApplication::applyBrightness);

    applyLanguage();
    installLanguageSync(this);
    connect(&LanguageSetting::instance(), &LanguageSetting::changed, this, &RootApplication::applyLanguage);

    // An empty function selects the placeholder.
    m_navigator->push(firstScreen ? firstScreen() : createGatePlaceholder());
}

RootApplication::~RootApplication()
{
    // Clears the global pointer before the navigator is destroyed as a child, but leaves it alone
    // if another navigator has been registered since.
    if (rootNavigator() == m_navigator)
        setRootNavigator(nullptr);
}

// Cuts the territory off, so "de_DE" gives "de" and can be compared with the code in
// applyLanguage().
QString RootApplication::languageInForce() const
{
    return locale().name().section(QLatin1Char('_'), 0, 0);
}

void RootApplication::applyLanguage()
{
    const QString code = resolvedLanguage();
    // The catalogue follows the root's locale (installLanguageSync), and
    // every open screen is re-texted once after this event.
    if (!m_languageApplied || languageInForce() != code) {
        m_languageApplied = true;
        setLocale(QLocale(code));
        syncLanguageFromContext(this);
    }
    // Set outside the test above, because the direction belongs to the whole application and may
    // differ even when the language is unchanged.
    const Qt::LayoutDirection direction = code == u"ar" ? Qt::RightToLeft : Qt::LeftToRight;
    if (QApplication::layoutDirection() != direction)
        QApplication::setLayoutDirection(direction);
    // Sent on each call, also when the language stayed the same.
    Q_EMIT languageApplied(code);
}

// Must run before the new theme is applied, because grab() paints the window as it looks now. The
// picture covers the new look while it fades.
void RootApplication::fadeOutSnapshot()
{
    auto *snapshot = new QLabel(this);
    snapshot->setObjectName(QStringLiteral("themeFade"));
    snapshot->setPixmap(grab());
    snapshot->setGeometry(rect());
    // Clicks pass through to the screens during the fade.
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *opacity = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(opacity);
    snapshot->show();
    snapshot->raise();
    auto *fade = new QPropertyAnimation(opacity, "opacity", snapshot);
    fade->setDuration(kThemeChangeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // Deleting the label also deletes its effect and the animation, which are its children.
    connect(fade, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    fade->start();
}

// An empty value hands control back to the system's colour scheme.
void RootApplication::setBrightnessOverride(std::optional<Brightness> brightness)
{
    m_brightnessOverride = brightness;
    applyBrightness();
}

// Marks the rebuild itself, because applyBrightness() does so only when the brightness differs.
void RootApplication::reloadFonts()
{
    applyAppTheme(m_brightness);
    markSubtreeForRebuild(this);
}

void RootApplication::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor set the title bar before the window was shown, so it is set again at each
    // showing.
    setTitleBarDark(this, m_brightness == Brightness::dark);
}

void RootApplication::applyBrightness()
{
    const Brightness brightness = m_brightnessOverride.value_or(m_colorScheme->brightness());
    // Read before applyAppTheme() replaces the current theme; afterwards the two would no longer
    // differ. With an override in force, a system change gives false here and causes neither fade
    // nor rebuild.
    const bool changed = brightness != currentTheme().brightness;
    m_brightness = brightness;
    // A change fades from the old look to the new one in 200 ms.
    if (changed && isVisible())
        fadeOutSnapshot();
    applyAppTheme(brightness);
    setTitleBarDark(this, brightness == Brightness::dark);
    // Screens draw their icons in theme colours: build them again.
    if (changed)
        markSubtreeForRebuild(this);
}
