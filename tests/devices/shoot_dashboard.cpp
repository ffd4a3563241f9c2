// Screenshots of the device dashboard (a computer, a phone, a device with
// issues) and of the password screen and power-notification sheet, from
// the records in dashboard_family. Run under Xvfb; writes
// <dir>/devices-<name>.png (dir: the first argument, else /tmp/shots).
#include "app/devices/child_device_password_screen.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/power_notify_sheet.h"
#include "app/service/app_state_store.h"
#include "app/service/service_client.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>

#include <QCoroTask>

#include <cstdio>

namespace {

void shoot(QWidget &widget, const QString &path)
{
    widget.show();
    QTest::qWait(300);
    widget.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(dir);
    // No service: the page is drawn from the records alone.
    qputenv("TLM_SERVICE_URL", "http://127.0.0.1:9");
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("shots"); });
    AppStateStore store(client);
    dashboardfamily::fill(store, {dashboardfamily::computer(), dashboardfamily::phone(),
                                  dashboardfamily::deviceWithIssues()});
    const std::pair<QString, int> pages[] = {{"computer", 0}, {"phone", 1}, {"issues", 2}};
    for (const auto &[name, index] : pages) {
        DeviceDashboard dashboard(store, store.devices.at(index), [] {});
        dashboard.resize(1000, 1700);
        shoot(dashboard, dir + QStringLiteral("/devices-dashboard-") + name + QStringLiteral(".png"));
    }
    {
        ChildDevicePasswordScreen screen(store, store.devices.at(0));
        screen.resize(560, 620);
        shoot(screen, dir + QStringLiteral("/devices-password.png"));
    }
    {
        PowerNotifySheet sheet(store, store.devices.at(1));
        sheet.resize(560, 360);
        shoot(sheet, dir + QStringLiteral("/devices-power-sheet.png"));
    }
    store.dispose();
    return 0;
}
