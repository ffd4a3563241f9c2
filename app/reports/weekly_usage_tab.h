#pragma once

#include "app/kit/component.h"
#include "app/service/child_device.h"
#include "app/service/usage_day.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FamilyStore;
class QScrollArea;
class FamilyStore;
class SignedInSession;

// The loaded tab's content for the device's 14 days ending on `today`;
// `openDay` opens the day report (at a date, or at its default day).
QWidget *weeklyUsageContent(const ChildDevice &device, const QList<UsageDay> &days, const QDate &today,
                            const std::function<void(std::optional<QDate>)> &openDay, QWidget *parent = nullptr);

// The home screen's usage tab for one device: this week's screen time
// against the week before, the seven-day chart with the limits, and the
// week's most used apps and sites. Made once; showDevice() with another
// id loads that device's two weeks, the same id changes nothing. Today is
// fixed when the tab is made. Names: "weeklyUsage", "weeklyUsage.total",
// "weeklyUsage.average", "weeklyUsage.apps", "weeklyUsage.sites",
// "weeklyUsage.none", "weeklyUsage.details", "weeklyUsage.retry",
// "weeklyUsage.loading".
class WeeklyUsageTab : public Component {
    Q_OBJECT
public:
    WeeklyUsageTab(SignedInSession &session, QString deviceId, QWidget *parent = nullptr,
                   QDate today = QDate::currentDate());

    void showDevice(const QString &deviceId);
    const QString &deviceId() const { return m_deviceId; }
    QDate selectedDay() const { return m_selectedDay; }
    // Opens the one-day report of the device at the date, or at its default day.
    void openDayUsage(std::optional<QDate> date);
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void setupContent() override;
    void apply() override;

private:
    enum class LoadState { loading, loaded, failed };
    void load();
    void showContent();

    SignedInSession &m_session;
    // The session's store, gone once the parent signs out: a load that
    // answers after that shows nothing.
    QPointer<FamilyStore> m_storeGuard;
    QString m_deviceId;
    QDate m_selectedDay;
    LoadState m_state = LoadState::loading;
    QList<UsageDay> m_days;
    QString m_error;
    int m_generation = 0;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    // What the shown content was built from.
    std::optional<ChildDevice> m_shownDevice;
};
