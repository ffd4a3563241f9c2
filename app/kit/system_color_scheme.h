#pragma once

#include "app/kit/app_theme.h"

#include <QDBusMessage>
#include <QObject>

#include <optional>

// Follows the desktop's light or dark preference: the freedesktop portal's
// "org.freedesktop.appearance" "color-scheme" setting where a portal
// answers (and its change signal), else the lightness of the platform's
// window colour.
class SystemColorScheme : public QObject
{
    Q_OBJECT
public:
    explicit SystemColorScheme(QObject *parent = nullptr);

    Brightness brightness() const { return m_brightness; }

    // Portal values: 1 prefers dark, 2 prefers light, 0 no preference.
    static std::optional<Brightness> fromPortalValue(uint value);

Q_SIGNALS:
    void changed(Brightness brightness);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage &message);

private:
    void askPortal();
    void setPortalValue(uint value);
    void set(Brightness brightness);
    static Brightness fromPalette();

    // Read before the application's own palette replaces the platform's.
    Brightness m_paletteBrightness = Brightness::light;
    Brightness m_brightness = Brightness::light;
};
