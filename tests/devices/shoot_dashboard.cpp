// Screenshots of the device dashboard (a computer, a phone, a device with
// issues) and of the password screen and power-notification sheet, from
// the records in dashboard_family. Run under Xvfb; writes
// <dir>/devices-<name>.png (dir: the first argument, else /tmp/shots).
#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password_screen.h"
#include "app/devices/install_block_card.h"
#include "app/devices/device_rail.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/power_notify_sheet.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>

#include <QCoroTask>

#include <cstdio>

namespace {

// The computer's child program has a newer release.
class PublishedChildApps : public ChildAppManifest {
public:
    // Only the key child-windows gets a version. nullopt for the others means no published release
    // is known, so 3.9.0 can be offered only to a device whose child program is looked up under
    // that key.
    std::optional<QString> version(const QString &key) const override
    {
        return key == QLatin1String("child-windows") ? std::optional<QString>(QStringLiteral("3.9.0")) : std::nullopt;
    }
    QCoro::Task<> refresh() override { co_return; }
};

void shoot(QWidget &widget, const QString &path)
{
    // The widget has to be shown first, and the wait runs the event loop for 300 ms so that layout
    // and queued work are done before grab() renders it. Without the wait the picture could hold a
    // half-built page.
    widget.show();
    QTest::qWait(300);
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    pickAppLanguageCode(currentLanguageCode()); // the built-in tables follow the catalogue
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(dir);
    // No service: the page is drawn from the records alone.
    qputenv("TLM_SERVICE_URL", "http://127.0.0.1:9");
    // The callback answers at once with a fixed text, so building the session needs no sign-in.
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("shots"); });
    SignedInSession session(client);
    FamilyStore &store = session.store();
    // The order of this list fixes the indexes used below: 0 is the computer, 1 the phone, 2 the
    // device with issues, 3 the iPhone. A device put in between shifts the pictures to the wrong
    // names.
    dashboardfamily::fill(store, {dashboardfamily::computer(), dashboardfamily::phone(),
                                  dashboardfamily::deviceWithIssues(), dashboardfamily::iphone()});
    // Declared before the loop because each dashboard is handed its address and must not outlive
    // it.
    PublishedChildApps manifest;
    const std::pair<QString, int> pages[] = {{"computer", 0}, {"phone", 1}, {"issues", 2}, {"iphone", 3}};
    for (const auto &[name, index] : pages) {
        DeviceDashboard dashboard(session, store.state().devices.at(index), [] {});
        dashboard.setChildAppManifest(&manifest);
        dashboard.resize(1000, 1700);
        shoot(dashboard, dir + QStringLiteral("/devices-dashboard-") + name + QStringLiteral(".png"));
    }
    {
        ChildDevicePasswordScreen screen(session, store.state().devices.at(0));
        screen.resize(560, 620);
        shoot(screen, dir + QStringLiteral("/devices-password.png"));
    }
    {
        PowerNotifySheet sheet(session, store.state().devices.at(1));
        sheet.resize(560, 360);
        shoot(sheet, dir + QStringLiteral("/devices-power-sheet.png"));
    }
    {
        // A copy, so the install block set here does not reach the store and the rail further down
        // is still drawn from the records as they were filled in.
        ChildDevice pc = store.state().devices.at(0);
        pc.policy.install.block = true;
        // Two shapes of record: one with an id and a time an hour back, one with neither. The
        // second is also the app on the allow list below.
        pc.status.installBlocked = {BlockedInstall{QStringLiteral("Roblox Installer"), QStringLiteral("roblox"),
                                                   QDateTime::currentDateTimeUtc().addSecs(-3600)},
                                    BlockedInstall{QStringLiteral("Steam"), std::nullopt, std::nullopt}};
        pc.policy.install.allowApps = {QStringLiteral("steam")};
        InstallBlockCard card(session, pc);
        card.resize(600, 420);
        shoot(card, dir + QStringLiteral("/devices-install-block.png"));
    }
    {
        // The callbacks do nothing because nobody taps the rail while its picture is taken.
        DeviceRail rail(store, {{0, QStringLiteral("⌂"), QStringLiteral("Home")}, {2, QStringLiteral("✉"), QStringLiteral("Requests")}},
                        0, {[](int) {}, [] {}, [](const QString &) {}, [](const ChildDevice &) {}, [] {}},
                        QStringLiteral("1.0.125"));
        rail.resize(272, 700);
        shoot(rail, dir + QStringLiteral("/devices-rail.png"));
    }
    return 0;
}
