/*
 * Brings up a signed-in session on the family-service double for the report tests and takes it
 * down again. start goes through startWith, which stops what ran before, resets the service and
 * applies the caller's edits before the session connects. push uses the session, so it needs a
 * start first.
 */
#include "tests/reports/reports_fixture.h"

#include "app/kit/formatting.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

ReportsFixture::ReportsFixture() = default;

bool ReportsFixture::start(const QList<QJsonObject> &extra)
{
    return startWith([&](ServiceFamilyState &state) {
        for (const QJsonObject &device : extra)
            state.setDevice(device);
    });
}

bool ReportsFixture::startWith(const std::function<void(ServiceFamilyState &)> &edit)
{
    // The old session and players were built on the current service, so they go before it is
    // reset.
    stop();
    rt.resetService();
    edit(rt.service->state());
    m_usage = std::make_unique<UsagePlayer>(*rt.service);
    m_devices = std::make_unique<ChildDevicePlayer>(*rt.service);
    m_devices->playEveryDevice();
    m_session = rt.makeSession(1.0);
    return rt.connectSession(*m_session);
}

void ReportsFixture::stop()
{
    // The session goes first and the players after it, the reverse of the order in which startWith
    // makes them.
    m_session.reset();
    m_devices.reset();
    m_usage.reset();
}

bool ReportsFixture::push(const QJsonObject &frame)
{
    return rt.pushAndSettle(*m_session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

QString ReportsFixture::dayKey(int daysBack, QDate today)
{
    return formatIsoDate(today.addDays(-daysBack));
}

QJsonObject iphoneJson(const QString &id, const QJsonObject &status)
{
    return QJsonObject{{"id", id}, {"name", "iPhone of Lan"}, {"childName", "Lan"}, {"platform", "ios"},
                       {"policy", QJsonObject()}, {"status", status}};
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}
