// The home screen after switching the selected device through every kind
// of device (computers, phones, a device with issues, an iPhone, a MacBook,
// a smart TV and back), under the root application and its theme, for
// comparing the dashboard a switch leaves with another build's. Not a
// benchmark; run under Xvfb:
//   devices_switch_shots <dir>
// writes <dir>/switch-<step>-<device id>.png.
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/kit/language_choice.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <QCoroTask>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/switch-shots");
    QDir().mkpath(dir);
    QFile::remove(preferencesFilePath());
    openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
    chooseLanguage(QStringLiteral("en"));
    qputenv("TLM_SERVICE_URL", "http://127.0.0.1:9");
    registerDeviceDashboard();
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("shots"); });
    SignedInSession session(client);
    FamilyStore &store = session.store();
    QList<QJsonObject> devices = dashboardfamily::family(6);
    devices << dashboardfamily::iphone() << dashboardfamily::macbook() << dashboardfamily::samsungTv();
    dashboardfamily::fill(store, devices);
    store.selectDevice(store.state().devices.first().id);

    RootApplication root([&] { return new HomeScreen(session); });
    root.setBrightnessOverride(Brightness::light);
    root.resize(1200, 1600);
    root.show();
    QTest::qWait(500);
    // Every kind after every other: like kinds, unlike kinds, the TV and back.
    const QList<int> order{1, 4, 2, 5, 3, 6, 0, 7, 1, 8, 2, 6, 7, 0, 3, 1, 2, 0};
    int step = 0;
    for (int index : order) {
        const QString id = store.state().devices.at(index).id;
        store.selectDevice(id);
        QTest::qWait(400);
        const QString path = dir + QStringLiteral("/switch-%1-%2.png").arg(step++, 2, 10, QLatin1Char('0')).arg(id);
        root.grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
