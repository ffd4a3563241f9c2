/*
 * Keeps one current brightness, starting from the platform palette and then following the desktop
 * portal over the session bus. The constructor subscribes to changes and sends one asynchronous
 * read, so it does not wait for an answer. The reply and the change signal both pass through
 * unwrapUInt() and setPortalValue() to set(), the one place that emits changed(). Without a bus or
 * a usable reply the palette's answer stays.
 */
#include "app/kit/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// Read() wraps the value in one more variant than ReadOne() does.
std::optional<uint> unwrapUInt(QVariant value)
{
    // Peels at most three layers: a number inside two variants comes out after two rounds, and a
    // plain number skips the loop.
    for (int depth = 0; depth < 3 && value.canConvert<QDBusVariant>()
                        && value.typeId() == qMetaTypeId<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint n = value.toUInt(&ok);
    // A value that does not convert gives no result, which keeps it apart from a real 0.
    return ok ? std::optional<uint>(n) : std::nullopt;
}

} // namespace

SystemColorScheme::SystemColorScheme(QObject *parent)
    : QObject(parent)
    , m_paletteBrightness(fromPalette())
    , m_brightness(m_paletteBrightness)
{
    askPortal();
}

std::optional<Brightness> SystemColorScheme::fromPortalValue(uint value)
{
    if (value == 1)
        return Brightness::dark;
    if (value == 2)
        return Brightness::light;
    return std::nullopt;
}

Brightness SystemColorScheme::fromPalette()
{
    // A palette needs a GUI application; under a plain core application the answer is light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Brightness::light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

// Subscribes before it reads, so a change made between the two steps is not missed.
void SystemColorScheme::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // D-Bus signals connect by member name only.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    // The call gives up after 2000 ms with an error reply, which the callback ignores. The watcher
    // is a child of this object and goes with it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        if (const auto value = unwrapUInt(reply.arguments().constFirst()))
            setPortalValue(*value);
    });
}

void SystemColorScheme::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    // The arguments are namespace, key and value; the signal also reports other settings, which
    // are dropped here.
    if (args.size() < 3 || args[0].toString() != kAppearance || args[1].toString() != kColorScheme)
        return;
    if (const auto n = unwrapUInt(args[2]))
        setPortalValue(*n);
}

// 1 and 2 decide directly; 0 or another number returns to the brightness read from the palette at
// construction.
void SystemColorScheme::setPortalValue(uint value)
{
    set(fromPortalValue(value).value_or(m_paletteBrightness));
}

void SystemColorScheme::set(Brightness brightness)
{
    if (brightness == m_brightness)
        return;
    // Stored before the signal, so a slot that asks brightness() gets the new value.
    m_brightness = brightness;
    Q_EMIT changed(brightness);
}
