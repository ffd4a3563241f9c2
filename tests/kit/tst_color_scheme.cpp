/*
 * Checks that SystemColorScheme starts from the palette, takes over the desktop portal's value
 * once it arrives, and then follows its change signals. PortalSettings plays the portal on the
 * session bus: it answers Read with its current value and sends SettingChanged when the test emits
 * it. The portal test needs a session bus on which no portal runs, and is skipped otherwise.
 */
#include "app/kit/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// A stand-in for the desktop portal's Settings interface on the session bus.
class PortalSettings : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Starts as 1, dark, so that the portal's answer differs from the light palette and its
    // arrival can be seen.
    uint colorScheme = 1;

public Q_SLOTS:
    // The slot's name and signature are what callers see on the bus, so they can't follow the
    // usual naming. The value is a variant inside a variant, and the reader has to unwrap it
    // twice.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group == u"org.freedesktop.appearance" && key == u"color-scheme")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
    }

Q_SIGNALS:
    // Carries the value in a single variant, unlike Read, so the two paths unwrap differently.
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

class TestColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portalValues()
    {
        QCOMPARE(SystemColorScheme::fromPortalValue(1), Brightness::dark);
        QCOMPARE(SystemColorScheme::fromPortalValue(2), Brightness::light);
        // No preference and an unknown number both give no brightness, which leaves the choice to
        // the caller.
        QCOMPARE(SystemColorScheme::fromPortalValue(0), std::nullopt);
        QCOMPARE(SystemColorScheme::fromPortalValue(7), std::nullopt);
    }

    void followsThePortalAndItsChanges()
    {
        // The stand-in has a connection of its own, as a real portal would.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        if (!bus.isConnected())
            QSKIP("no session bus (run through scripts/with-session)");
        PortalSettings portal;
        // The object goes up before the service name is claimed, so whoever finds the name also
        // finds the object behind it.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        if (!bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
            QSKIP("a desktop portal already runs on this bus");

        SystemColorScheme scheme;
        QCOMPARE(scheme.brightness(), Brightness::light);  // the offscreen palette is light
        // Attached before the event loop runs again, so the change from light to dark can't slip
        // past the spy.
        QSignalSpy changed(&scheme, &SystemColorScheme::changed);
        QTRY_COMPARE(scheme.brightness(), Brightness::dark);
        QCOMPARE(changed.size(), 1);

        // The desktop switches to light, then to "no preference".
        for (uint value : {2u, 0u}) {
            portal.colorScheme = value;
            Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                                         QDBusVariant(value));
        }
        // Two signals arrive but only one is a change: 2 turns dark into light, and 0 leaves it
        // light.
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(scheme.brightness(), Brightness::light);
        // Other settings are not the colour scheme.
        Q_EMIT portal.SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"),
                                     QDBusVariant(1u));
        QTest::qWait(50);
        QCOMPARE(changed.size(), 2);
        // Gives up the name so that the next test finds no portal from this one.
        bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    }

    void noPortalKeepsThePaletteReading()
    {
        SystemColorScheme scheme;
        // Leaves time for a late answer to the portal request, which must not disturb the
        // palette's reading.
        QTest::qWait(50);
        QCOMPARE(scheme.brightness(), Brightness::light);
    }
};

QTEST_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
