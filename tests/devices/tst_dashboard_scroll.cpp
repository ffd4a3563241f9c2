// The dashboard's scroll position as the parent uses the status card: a
// quick action keeps the page where it is (the card pressed stays under the
// pointer); another device's page starts at its top.
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "tests/service/realtime_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {
// Must be one of the seeded devices, since the test selects it and then looks for a second device
// with a different id.
const QString kPc = QStringLiteral("dev-pc-minh");
} // namespace

class TestDashboardScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The one fixture serves all rows, so each row puts the seeded state back and clears the
    // request log before it connects.
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY(fx->isValid());
    }
    void quickActionsKeepTheScroll_data();
    void quickActionsKeepTheScroll();

private:
    std::unique_ptr<RealtimeFixture> fx;
};

void TestDashboardScroll::quickActionsKeepTheScroll_data()
{
    // The status card's button, and whether it asks first (a sheet or a
    // dialog, left with Escape).
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("asks");
    // This row presses the same button twice: the first press locks, and the second finds the
    // button again under the same object name and unlocks.
    QTest::newRow("Lock, then Unlock") << "statusCard.lock" << false;
    QTest::newRow("Add time") << "statusCard.extraTime" << true;
    QTest::newRow("Shut down") << "statusCard.powerOff" << true;
}

void TestDashboardScroll::quickActionsKeepTheScroll()
{
    QFETCH(QString, button);
    QFETCH(bool, asks);
    fx->service->state() = ServiceFamilyState::seeded();
    fx->service->clearRequests();
    std::unique_ptr<SignedInSession> session = fx->makeSession();
    QVERIFY(fx->connectSession(*session));
    FamilyStore &store = session->store();
    registerDeviceDashboard();
    store.selectDevice(kPc);
    // Takes the first of the first two devices that is not kPc: if kPc is at 0 it is the one at 1,
    // otherwise the one at 0.
    const QString other = store.state().devices.at(0).id == kPc ? store.state().devices.at(1).id : store.state().devices.at(0).id;

    Navigator navigator;
    navigator.resize(1100, 560);
    auto *home = new HomeScreen(*session);
    navigator.push(home);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowActive(&navigator));
    auto *dashboard = home->findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    auto *scroll = dashboard->findChild<QScrollArea *>(QStringLiteral("deviceDashboard.scroll"));
    QScrollBar *bar = scroll->verticalScrollBar();
    // Until the page is laid out the bar has no range, and a value set on it would be clamped back
    // to 0.
    QTRY_VERIFY(bar->maximum() > 0);
    // The card's buttons in view, the page scrolled some way down.
    auto *row = dashboard->findChild<QWidget *>(QStringLiteral("statusCard.actions"));
    QVERIFY(row);
    // Leaves 120 pixels of the page above the buttons: a row at y 300 scrolls to 180. The lower
    // bound of 1 keeps the page off its top, where a jump to 0 would go unnoticed, and the upper
    // bound is the end of the page.
    bar->setValue(std::min(bar->maximum(), std::max(1, row->mapTo(scroll->widget(), QPoint()).y() - 120)));
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    auto *card = dashboard->findChild<QWidget *>(QStringLiteral("statusCard"));
    const QPoint cardAt = card->mapTo(&navigator, QPoint());
    // Checks the card's place in the window as well as the bar's value, because content growing or
    // shrinking above the card would move it while the value stays the same. One pixel of movement
    // is allowed.
    auto kept = [&] {
        const QPoint now = card->mapTo(&navigator, QPoint());
        return bar->value() == scrolled && std::abs(now.y() - cardAt.y()) <= 1;
    };
    // Finds the button anew on each press, so it works whether the page kept the button or built
    // another. Focus is set before the click, so any scrolling that focus causes is part of what
    // kept() checks.
    auto press = [&] {
        QAbstractButton *pressed = nullptr;
        QTRY_VERIFY2((pressed = dashboard->findChild<QAbstractButton *>(button)) && pressed->isVisible(), qPrintable(button));
        pressed->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
    };
    for (int round = 0; round < (asks ? 1 : 2); ++round) {
        // Counted before the press, so the wait below ends only on a request that came after it.
        const int puts = int(fx->service->requests().size());
        press();
        if (asks) {
            QTRY_VERIFY(navigator.findChild<ModalOverlay *>());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!navigator.findChild<ModalOverlay *>());
        } else {
            QTRY_VERIFY(int(fx->service->requests().size()) > puts);
            // The next round can only press an enabled button, so the answer to this one has to be
            // in first.
            QTRY_VERIFY(dashboard->findChild<QAbstractButton *>(button)
                        && dashboard->findChild<QAbstractButton *>(button)->isEnabled());
        }
        // Lets queued layout work run before the position is measured.
        QCoreApplication::processEvents();
        QVERIFY2(kept(), qPrintable(QStringLiteral("scroll %1 → %2").arg(scrolled).arg(bar->value())));
    }

    // Another device's page opens at its top.
    store.selectDevice(other);
    QTRY_COMPARE(store.state().selectedDeviceId, std::optional<QString>(other));
    // Looked up again, so the check holds whether the page was reused or replaced for the other
    // device.
    auto *shown = home->findChild<DeviceDashboard *>();
    QVERIFY(shown);
    auto *shownScroll = shown->findChild<QScrollArea *>(QStringLiteral("deviceDashboard.scroll"));
    QTRY_COMPARE(shownScroll->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestDashboardScroll)
#include "tst_dashboard_scroll.moc"
