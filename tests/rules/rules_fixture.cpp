/*
 * Brings up a signed-in session against a service double and lets tests open rule editors, alter
 * devices from the service side and drive the widgets. Nearly everything depends on a successful
 * reset(), which also creates the player that puts() reads. Device changes are written to the
 * service's state first and then pushed through the session, so a later load and the live event
 * give the same device.
 */
#include "tests/rules/rules_fixture.h"

#include "app/devices/device_dashboard.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/rule_editor_openers.h"
#include "app/rules/rule_editors.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollArea>
#include <QTest>

RulesFixture::RulesFixture()
{
    registerRuleEditors();
    reset();
}

bool RulesFixture::reset()
{
    // The steps below dereference the root, service and session, so they are skipped when the base
    // fixture failed.
    if (!isValid())
        return false;
    for (Screen *s : root->findChildren<Screen *>()) {
        if (!s->isFinished())
            s->close();
    }
    // Lets the event loop finish closing the screens before the service is reset under them.
    QTest::qWait(20);
    resetService();
    player = std::make_unique<ChildDevicePlayer>(*service);
    player->playEveryDevice();
    tlmtest::runTask(session->family().loadFamily(), 5000);
    // The load's own result is not looked at; a seeded device found in the store stands for
    // success.
    return store->state().device(QStringLiteral("dev-pc-minh")) != nullptr;
}

RulesFixture::~RulesFixture()
{
    // Runs before the base class lets go of the session and root that the dashboard uses. The
    // QPointer is null if the root already deleted it.
    delete dashboard;
}

Screen *RulesFixture::openEditor(const QString &name, const QString &deviceId)
{
    const ChildDevice *device = store->state().device(deviceId);
    const RuleEditorFactory make = ruleEditorFactory(name);
    if (!device || !make)
        return nullptr;
    Screen *screen = make(*session, *device);
    openAdaptiveScreen(screen, root.get());
    // The screen may be destroyed while events run; the guard then turns null and the wait ends in
    // nullptr.
    QPointer<Screen> shown(screen);
    if (!QTest::qWaitFor([&] { return shown && shown->isVisible(); }, 20000))
        return nullptr;
    return screen;
}

bool RulesFixture::pushDeviceChange(const QString &deviceId, const std::function<void(QJsonObject &policy)> &edit)
{
    QJsonObject device = service->state().device(deviceId);
    QJsonObject policy = device.value(QLatin1String("policy")).toObject();
    // `policy` is a copy, so it has to be inserted into the device again afterwards.
    edit(policy);
    device.insert(QStringLiteral("policy"), policy);
    service->state().setDevice(device);
    const QJsonObject frame{{"t", "device"}, {"device", device}};
    return pushAndSettle(*session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

bool RulesFixture::addDevice(const QJsonObject &device)
{
    service->state().setDevice(device);
    const QJsonObject frame{{"t", "device"}, {"device", device}};
    return pushAndSettle(*session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)))
        && store->state().device(device.value(QLatin1String("id")).toString());
}

void RulesFixture::scrollTo(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            area->ensureWidgetVisible(widget, 0, 40);
            return;
        }
    }
}

bool RulesFixture::click(const QString &name) const
{
    auto *button = find<QAbstractButton>(name);
    if (!button || !button->isEnabled())
        return false;
    // Near the leading edge: a check box takes clicks on its box and text only.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(qMin(10, button->width() / 2), button->height() / 2));
    return true;
}

DeviceDashboard *RulesFixture::showDashboard(const QString &deviceId)
{
    // Deleting first leaves the pointer null when the device is unknown.
    delete dashboard;
    const ChildDevice *device = store->state().device(deviceId);
    if (!device)
        return nullptr;
    dashboard = new DeviceDashboard(*session, *device, [] {}, root.get());
    dashboard->resize(root->size());
    dashboard->show();
    return QTest::qWaitFor([&] { return find<QWidget>(QStringLiteral("rule.web")) != nullptr; }, 20000) ? dashboard.data()
                                                                                                      : nullptr;
}

QStringList RulesFixture::texts(const QJsonValue &array)
{
    QStringList out;
    for (const QJsonValue &v : array.toArray())
        out << v.toString();
    return out;
}
