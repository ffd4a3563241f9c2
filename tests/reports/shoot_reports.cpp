// Screenshots of the usage reports under the root application (the
// theme's style sheet), against the family-service double playing the
// stand-in's demo usage: the weekly tab of the PC (over its limit on one
// day), the PC's day report by hour and as a list, its web history by hour
// with a blocked site and that site's sheet, an iPhone's day report and its
// dashboard card. Run under Xvfb: reports_screenshots <dir> [language].
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/reports/ios_usage_card.h"
#include "app/reports/site_sheet.h"
#include "app/reports/usage_day_screen.h"
#include "app/reports/web_history_list.h"
#include "app/reports/web_history_model.h"
#include "app/reports/weekly_usage_tab.h"
#include "tests/reports/reports_fixture.h"
#include "tools/standin/demo_usage.h"
#include "tools/standin/rules_family.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>

namespace {

// Runs the event loop for 600 ms so that loads, layouts and animations begun just before can
// settle. grab() then renders root with its child widgets at its current size, whether or not
// other windows cover it.
void shoot(QWidget *root, const QString &path)
{
    QTest::qWait(600);
    root->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Polls for up to 20 seconds and looks below every top-level window, so a screen or sheet is found
// even when it opens as a window of its own. An empty name matches the first child of type T. When
// the time runs out the result is null.
template <typename T>
T *waitForChild(QWidget *root, const QString &name = QString())
{
    T *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if ((found = top->findChild<T *>(name)))
                return true;
        }
        return false;
    }, 20000);
    Q_UNUSED(root);
    return found;
}

// Clicks the first row of the site in the web history; false when it is not listed.
bool clickSite(QWidget *root, const QString &site)
{
    auto *list = waitForChild<WebHistoryList>(root, QStringLiteral("webHistory.list"));
    // A null list, when the history never appeared, ends the loop at once and gives false.
    for (int row = 0; list && row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data(WebHistoryModel::HeaderRole).toBool() || index.data().toString() != site)
            continue;
        // The row is scrolled into view first: visualRect of a row outside the viewport would put
        // the click where the list cannot receive it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before the preferences file is removed below, because test mode moves the QStandardPaths
    // locations away from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    const QString language = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("en");
    QDir().mkpath(dir);
    // Settings left by an earlier run must not shape the pictures, so the file goes before
    // openPreferences reads it.
    QFile::remove(preferencesFilePath());
    openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
    chooseLanguage(language);
    registerDeviceDashboard();
    registerIosUsageCard();

    ReportsFixture fx;
    const QString pc = QStringLiteral("dev-pc-minh");
    // isValid is asked first, since startWith already works on the service. The edit puts one site
    // on the PC's block list for the web history pictures.
    if (!fx.isValid() || !fx.startWith([](ServiceFamilyState &state) {
            QJsonObject device = state.device(QStringLiteral("dev-pc-minh"));
            QJsonObject policy = device.value(QLatin1String("policy")).toObject();
            policy.insert(QStringLiteral("web"), QJsonObject{{"enabled", true}, {"blockList", QJsonArray{"tiktok.com"}}});
            // QJsonObject hands out copies, so the changed policy has to be put back into the
            // device and the device back into the state.
            device.insert(QStringLiteral("policy"), policy);
            state.setDevice(device);
        }))
        return 1;
    playRulesFamily(fx.service(), fx.devices());
    seedDemoUsage(fx.service(), fx.usage());
    // The two calls above work on the service after the session connected, so the family is loaded
    // again. The wait below ends once the iPhone is in the store.
    fx.session().family().loadFamily();
    (void)QTest::qWaitFor([&] { return fx.session().store().state().device(QStringLiteral("dev-iphone-lan")); }, 20000);

    fx.session().store().selectDevice(pc);
    RootApplication root([&] { return new HomeScreen(fx.session()); });
    root.resize(1200, 900);
    root.show();
    QTest::qWait(300);
    // The home screen is made by the factory given to the root application, so its pointer is
    // looked up afterwards; the later tab switches use it.
    auto *home = root.findChild<HomeScreen *>();
    home->selectTab(int(HomeTab::usage));
    waitForChild<QWidget>(&root, QStringLiteral("weeklyUsage.content"));
    shoot(&root, dir + QStringLiteral("/weekly-pc.png"));

    openAdaptiveScreen(new UsageDayScreen(fx.session(), pc), home);
    UsageDayScreen *day = waitForChild<UsageDayScreen>(&root);
    waitForChild<QWidget>(&root, QStringLiteral("hourChart"));
    shoot(&root, dir + QStringLiteral("/day-pc-by-hour.png"));
    day->setByHourMode(false);
    shoot(&root, dir + QStringLiteral("/day-pc-list.png"));
    // Back to hours before the web history opens, because its picture is the one by hour.
    day->setByHourMode(true);
    day->setWebMode(true);
    waitForChild<WebHistoryList>(&root, QStringLiteral("webHistory.list"));
    shoot(&root, dir + QStringLiteral("/web-pc-by-hour.png"));
    // This is the site on the block list set at the start, so its sheet shows the blocked case.
    clickSite(&root, QStringLiteral("tiktok.com"));
    waitForChild<SiteSheet>(&root);
    shoot(&root, dir + QStringLiteral("/web-pc-sheet.png"));
    if (auto *sheet = waitForChild<SiteSheet>(&root))
        sheet->close();
    // Gives the closed sheet time to go; otherwise the next waitForChild for a SiteSheet could
    // return the old one.
    QTest::qWait(300);
    // A site that is not blocked, with its block button.
    if (clickSite(&root, QStringLiteral("youtube.com"))) {
        waitForChild<SiteSheet>(&root);
        shoot(&root, dir + QStringLiteral("/web-pc-sheet-youtube.png"));
        if (auto *sheet = waitForChild<SiteSheet>(&root))
            sheet->close();
    }
    day->close();
    // The same pause for the PC's day screen, so that the search for the iPhone's screen below
    // does not find it.
    QTest::qWait(300);

    const QString iphone = QStringLiteral("dev-iphone-lan");
    openAdaptiveScreen(new UsageDayScreen(fx.session(), iphone), home);
    waitForChild<QWidget>(&root, QStringLiteral("usageDay.total"));
    shoot(&root, dir + QStringLiteral("/day-iphone.png"));
    if (auto *screen = waitForChild<UsageDayScreen>(&root)) {
        screen->selectDay(QDate::currentDate().addDays(-1));
        shoot(&root, dir + QStringLiteral("/day-iphone-empty.png"));
        screen->close();
    }
    QTest::qWait(300);
    fx.session().store().selectDevice(iphone);
    home->selectTab(int(HomeTab::overview));
    waitForChild<IosUsageCard>(&root, QStringLiteral("iosUsage"));
    // The picture is only as large as the widget, so the window grows from 900 to 1500 pixels for
    // the dashboard. The weekly picture after it keeps that height.
    root.resize(1200, 1500);
    shoot(&root, dir + QStringLiteral("/dashboard-iphone.png"));
    home->selectTab(int(HomeTab::usage));
    shoot(&root, dir + QStringLiteral("/weekly-iphone.png"));
    fx.stop();
    return 0;
}
