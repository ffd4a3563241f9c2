#pragma once

#include "app/kit/app_theme.h"

#include <QWidget>

#include <functional>
#include <optional>

class Navigator;
class Screen;
class SystemColorScheme;

// The root of every screen: the window title, the light and dark themes
// following the system, the language in force (and with it the catalogue,
// the text tables' language and the layout direction) and the navigator
// whose first screen is the sign-in gate. A change of LanguageSetting
// re-texts every open screen without touching the navigation stack.
class RootApplication : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kWindowTitle = "Tarnevolt Lumenfold";
    static constexpr int kThemeChangeMs = 200;

    // `firstScreen` builds the first screen (the sign-in gate); without one
    // the gate's place shows its loading indicator.
    explicit RootApplication(std::function<Screen *()> firstScreen = {}, QWidget *parent = nullptr);
    ~RootApplication() override;

    Navigator *navigator() const { return m_navigator; }
    // The language shown now ("vi", "en", ...).
    QString languageInForce() const;
    Brightness brightness() const { return m_brightness; }
    // Overrides the system's light or dark setting (none: follow it again).
    void setBrightnessOverride(std::optional<Brightness> brightness);
    // Loads the theme's fonts again and rebuilds every screen with them
    // (after a change of the system's fonts).
    void reloadFonts();

Q_SIGNALS:
    void languageApplied(const QString &code);

protected:
    // The window's title bar takes the theme's brightness once it exists.
    void showEvent(QShowEvent *event) override;

private:
    void applyLanguage();
    void applyBrightness();
    void fadeOutSnapshot();

    Navigator *m_navigator = nullptr;
    SystemColorScheme *m_colorScheme = nullptr;
    std::optional<Brightness> m_brightnessOverride;
    Brightness m_brightness = Brightness::light;
    bool m_languageApplied = false;
};

// The first screen until the sign-in gate is wired in: the gate's loading
// indicator.
Screen *createGatePlaceholder();
