// Screenshots of the rules screens over the family double, under the root
// application's theme. Run under Xvfb with TLM_SCREENSHOT_DIR set:
//   rules_screenshots
// writes study-time-idle, study-time-blocked, dashboard-mode-cards,
// switcher-open, iphone-controls, time-slot-editor, duration-picker and
// notice-badge.
#include "app/devices/device_dashboard.h"
#include "app/home/device_switcher_menu.h"
#include "app/kit/duration_picker.h"
#include "app/kit/device_rule_screens.h"
#include "app/rules/device_notice_badge.h"
#include "app/rules/ios_controls_screen.h"
#include "app/rules/quick_block_sheet.h"
#include "app/rules/time_slot_editor_screen.h"
#include "tests/rules/study_time_fixture.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString pc = QStringLiteral("dev-pc-minh");

void wait(int ms = 500)
{
    QTest::qWait(ms);
}

// Opens the sheet through the registered device screen and polls up to 20 seconds for it by object
// name. Gives null when it never appears; the callers here take their picture either way.
QWidget *sheetOver(StudyTimeFixture &x)
{
    deviceScreen(deviceRuleScreens::quickBlockSheet)(*x.f->session, pc, x.f->root.get());
    QWidget *sheet = nullptr;
    (void)QTest::qWaitFor([&] { return (sheet = x.f->find("quickBlockSheet")) != nullptr; }, 20000);
    // The sheet can be found before it has settled on screen, hence the extra half second.
    wait();
    return sheet;
}

void closeAll(StudyTimeFixture &x)
{
    // Pages and the root navigator stay, as they are what the sheets lie over; the other
    // unfinished screens are closed.
    for (auto *s : x.f->root->findChildren<Screen *>())
        if (!s->isFinished() && s->objectName() != QLatin1String("rootNavigator"))
            if (s->presentation() != Screen::Presentation::page)
                s->close();
    wait(300);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before any widget, and being declared first it also outlives the fixture and its
    // windows.
    QApplication app(argc, argv);
    StudyTimeFixture x;
    if (!x.start())
        return 1;
    // The clock registered in start() reads this member on each call, so setting it afterwards
    // still takes effect. It stays fixed for the whole run.
    x.now = QDateTime::currentDateTime();
    registerDeviceDashboard();
    QWidget *window = x.f->root->window();

    // Study time, nothing blocked.
    x.reset();
    sheetOver(x);
    tlmtest::saveScreenshot(window, "study-time-idle");
    closeAll(x);

    // A schedule running now and a manual block of games.
    const QTime t = x.now.time();
    // Rounded to the hour, one back and two ahead: at 14:37 this gives 13:00 to 16:00. QTime wraps
    // at midnight, so 23:10 gives 22:00 to 01:00.
    const QString from = QTime(t.hour(), 0).addSecs(-3600).toString("HH:mm");
    const QString to = QTime(t.hour(), 0).addSecs(2 * 3600).toString("HH:mm");
    // Qt numbers the days from Monday as 1 to Sunday as 7.
    const int today = x.now.date().dayOfWeek();
    x.reset(pc, [&](QJsonObject &p) {
        p.insert("schedules", QJsonArray{QJsonObject{{"id", "s-hw"}, {"label", "Homework"}, {"days", QJsonArray{today}},
                                                     {"start", from}, {"end", to}, {"action", "noInternet"}, {"enabled", true}}});
        p.insert("quickBlock", QJsonObject{{"noGames", true}});
    });
    sheetOver(x);
    tlmtest::saveScreenshot(window, "study-time-blocked");
    closeAll(x);

    // The dashboard with the mode cards.
    auto *dashboard = new DeviceDashboard(*x.f->session, x.device(pc), [] {}, x.f->root.get());
    dashboard->resize(x.f->root->size());
    dashboard->show();
    wait(800);
    // Without the cards the picture is still taken, just not scrolled.
    if (QWidget *cards = dashboard->findChild<QWidget *>("modeCards")) {
        if (auto *scroll = dashboard->findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(cards, 0, 300);
    }
    wait();
    tlmtest::saveScreenshot(dashboard, "dashboard-mode-cards");
    // As a child of the root it would otherwise still cover the window in the later pictures.
    delete dashboard;

    // The switcher's menu, open.
    QWidget frame;
    frame.resize(420, 80);
    auto *layout = new QVBoxLayout(&frame);
    auto *switcher = new DeviceSwitcherMenu(*x.f->session, &frame);
    layout->addWidget(switcher);
    frame.show();
    // popup() returns at once, where exec() would block here until the menu closed and leave
    // nothing to capture.
    switcher->menu()->popup(frame.mapToGlobal(QPoint(10, 60)));
    wait();
    // An open menu is a window of its own, so it is captured itself and not through the frame.
    tlmtest::saveScreenshot(switcher->menu(), "switcher-open");
    switcher->menu()->hide();

    // The iPhone controls.
    x.f->resetService();
    // Loaded before the lookup so that it sees the newly seeded family, not what the earlier
    // scenes left in the store.
    tlmtest::runTask(x.f->session->family().loadFamily());
    if (x.f->store->state().device("dev-iphone-lan") == nullptr) {
        // The policy and the status refer to the groups by the same ids: g1 is Games and locked,
        // g2 is Social with a limit of 45.
        QJsonObject iphone{{"id", "dev-iphone-lan"}, {"name", "Lan's iPhone"}, {"childName", "Lan"}, {"platform", "ios"},
                           {"policy", QJsonObject{{"ios", QJsonObject{{"denyInstall", true},
                                                                      {"groups", QJsonObject{{"g1", QJsonObject{{"locked", true}}},
                                                                                             {"g2", QJsonObject{{"limitMin", 45}}}}}}}}},
                           {"status", QJsonObject{{"iosGroups", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Games"}},
                                                                            QJsonObject{{"id", "g2"}, {"name", "Social"}}}}}}};
        x.f->service->state().setDevice(iphone);
        // setDevice() changes only the double and nothing is pushed here, so the store needs a
        // second load to learn of the device.
        tlmtest::runTask(x.f->session->family().loadFamily());
    }
    auto *ios = new IosControlsScreen(*x.f->session, "dev-iphone-lan", x.f->root.get());
    ios->resize(x.f->root->size());
    ios->show();
    wait();
    tlmtest::saveScreenshot(ios, "iphone-controls");
    delete ios;

    // The time-slot editor with an overnight slot.
    auto *editor = new TimeSlotEditorScreen("Games", {}, 90,
                                            {ScheduleSlot{{5, 6}, TimeOfDay{22 * 60}, TimeOfDay{6 * 60}},
                                             ScheduleSlot{{1, 2, 3, 4, 5}, TimeOfDay{19 * 60}, TimeOfDay{20 * 60 + 30}}},
                                            x.f->root.get());
    // The slots above count minutes from midnight: 22 * 60 to 6 * 60 is 22:00 to 06:00, where an
    // end below the start means the next morning. The other runs from 19:00 to 20:30.
    editor->resize(x.f->root->size());
    editor->show();
    wait();
    tlmtest::saveScreenshot(editor, "time-slot-editor");
    delete editor;

    // The duration picker.
    auto picked = pickTimeOfDay(x.f->root.get(), 95);
    // The picker is still open when the call above returns, so it can be captured here and is
    // closed afterwards without a choice.
    wait();
    tlmtest::saveScreenshot(window, "duration-picker");
    closeAll(x);

    // The notice badge over a dark picture.
    QWidget picture;
    // The style sheet selects by this name, which keeps the background off the badge inside.
    picture.setObjectName("picture");
    picture.resize(360, 220);
    picture.setStyleSheet("QWidget#picture { background: #4a6a8a; }");
    auto *badge = new DeviceNoticeBadge(QStringLiteral("Screen is off"), &picture);
    // No layout places the badge, so it needs its size before the centring below: a width of 120
    // in 360 puts it at x = 120.
    badge->resize(badge->sizeHint());
    badge->move((picture.width() - badge->width()) / 2, (picture.height() - badge->height()) / 2);
    // Shown only once the badge is in place, since a child added to a visible widget would stay
    // hidden until shown itself.
    picture.show();
    wait(300);
    tlmtest::saveScreenshot(&picture, "notice-badge");
    return 0;
}
