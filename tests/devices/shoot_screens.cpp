// Screenshots under the root application, so with the theme's style sheet:
// the home screen, the device dashboard of a computer, a phone, a device
// with issues and an iPhone, the rail, the install-block card, the device
// password screen, the power-notification sheet, the lock screen and the
// sign-in screen, from the records in dashboard_family; and the home
// screen after picking the phone beside one opened on it. Run under Xvfb:
//   devices_screenshots <dir> <light|dark> [language]
// writes <dir>/<screen>-<brightness>-<language>.png.
#include "app/account/local_lock_controller.h"
#include "app/account/lock_screen.h"
#include "app/account/sign_in_screen.h"
#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password_screen.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_rail.h"
#include "app/devices/install_block_card.h"
#include "app/devices/power_notify_sheet.h"
#include "app/home/home_screen.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTask>

#include <cstdio>

namespace {

// The computer's child program has a newer release.
class PublishedChildApps : public ChildAppManifest {
public:
    std::optional<QString> version(const QString &key) const override
    {
        return key == QLatin1String("child-windows") ? std::optional<QString>(QStringLiteral("3.9.0")) : std::nullopt;
    }
    QCoro::Task<> refresh() override { co_return; }
};

// A page holding one widget, as a screen's body holds it.
class HolderPage : public Screen
{
public:
    explicit HolderPage(std::function<QWidget *(QWidget *)> build) : m_build(std::move(build))
    {
        setProperty("kind", "page");
    }

protected:
    void setupContent() override
    {
        auto *layout = new QVBoxLayout(body());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_build(body()));
    }

private:
    std::function<QWidget *(QWidget *)> m_build;
};

void shoot(RootApplication &root, const QString &path)
{
    QTest::qWait(500);
    root.grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    const Brightness brightness = argc > 2 && qstrcmp(argv[2], "dark") == 0 ? Brightness::dark : Brightness::light;
    const QString language = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("en");
    const QString suffix = QStringLiteral("-%1-%2.png")
                               .arg(brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                    language);
    QDir().mkpath(dir);
    QFile::remove(preferencesFilePath());
    openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
    chooseLanguage(language);
    // No service: the pages are drawn from the records alone.
    qputenv("TLM_SERVICE_URL", "http://127.0.0.1:9");
    registerDeviceDashboard();
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("shots"); });
    SignedInSession session(client);
    FamilyStore &store = session.store();
    dashboardfamily::fill(store, {dashboardfamily::computer(), dashboardfamily::phone(),
                                  dashboardfamily::deviceWithIssues(), dashboardfamily::iphone()});

    auto root = [&](QSize size, std::function<Screen *()> first) {
        auto r = std::make_unique<RootApplication>(std::move(first));
        r->setBrightnessOverride(brightness);
        r->resize(size);
        r->show();
        return r;
    };
    {
        auto r = root({1200, 800}, [&] { return new HomeScreen(session); });
        shoot(*r, dir + QStringLiteral("/home") + suffix);
        // The phone picked: the dashboard shows it in the cards it kept, as
        // a home screen opened on the phone does. (A home screen closes the
        // session when it goes: the computer is picked again before.)
        store.selectDevice(store.state().devices.at(1).id);
        shoot(*r, dir + QStringLiteral("/home-switched") + suffix);
        auto opened = root({1200, 800}, [&] { return new HomeScreen(session); });
        shoot(*opened, dir + QStringLiteral("/home-phone") + suffix);
        store.selectDevice(store.state().devices.at(0).id);
    }
    PublishedChildApps manifest;
    for (const auto &[name, index] :
         {std::pair<const char *, int>{"computer", 0}, {"phone", 1}, {"issues", 2}, {"iphone", 3}}) {
        const ChildDevice device = store.state().devices.at(index);
        auto r = root({1000, 1500}, [&] {
            return new HolderPage([&](QWidget *parent) {
                auto *dashboard = new DeviceDashboard(session, device, [] {}, parent);
                dashboard->setChildAppManifest(&manifest);
                return dashboard;
            });
        });
        shoot(*r, dir + QStringLiteral("/dashboard-") + QLatin1String(name) + suffix);
    }
    {
        auto r = root({272, 700}, [&] {
            return new HolderPage([&](QWidget *parent) {
                return new DeviceRail(store,
                                      {{0, QStringLiteral("⌂"), QStringLiteral("Home")},
                                       {2, QStringLiteral("✉"), QStringLiteral("Requests")}},
                                      0, {[](int) {}, [] {}, [](const QString &) {}, [](const ChildDevice &) {}, [] {}, [] {}},
                                      QStringLiteral("1.0.125"), parent);
            });
        });
        shoot(*r, dir + QStringLiteral("/rail") + suffix);
    }
    {
        ChildDevice pc = store.state().devices.at(0);
        pc.policy.install.block = true;
        pc.status.installBlocked = {BlockedInstall{QStringLiteral("Roblox Installer"), QStringLiteral("roblox"),
                                                   QDateTime::currentDateTimeUtc().addSecs(-3600)},
                                    BlockedInstall{QStringLiteral("Steam"), std::nullopt, std::nullopt}};
        pc.policy.install.allowApps = {QStringLiteral("steam")};
        auto r = root({600, 460}, [&] {
            return new HolderPage([&](QWidget *parent) { return new InstallBlockCard(session, pc, parent); });
        });
        shoot(*r, dir + QStringLiteral("/install-block") + suffix);
    }
    {
        auto r = root({560, 620}, [&] { return new ChildDevicePasswordScreen(session, store.state().devices.at(0)); });
        shoot(*r, dir + QStringLiteral("/password") + suffix);
    }
    {
        auto r = root({560, 400}, [&] { return new PowerNotifySheet(session, store.state().devices.at(1)); });
        shoot(*r, dir + QStringLiteral("/power-sheet") + suffix);
    }
    {
        auto prefs = std::make_shared<MemoryLockPreferences>();
        auto auth = std::make_shared<FakeLocalAuthenticator>();
        auth->supported = false;
        LocalLockController controller(prefs, auth);
        auto r = root({900, 760}, [&] {
            return new LockScreen(&controller, QStringLiteral("Fingerprint"), LockScreen::Actions{});
        });
        shoot(*r, dir + QStringLiteral("/lock") + suffix);
    }
    {
        auto r = root({900, 760}, [] { return new SignInScreen; });
        shoot(*r, dir + QStringLiteral("/sign-in") + suffix);
    }
    return 0;
}
