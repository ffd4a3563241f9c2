#pragma once

#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/usage_day.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class AppUsageList;
class QButtonGroup;
class QVBoxLayout;
class SignedInSession;
struct SiteUsage;

// What one device did on one day: apps by hour or as a list, or (web
// mode) the sites, for a day picked in the day strip. An iPhone/iPad shows
// its counted apps only, with what it can report. Only the newest load is
// shown: a slower reply for an earlier day never replaces it. Names:
// "usageDay.apps", "usageDay.web", "usageDay.byHour", "usageDay.all",
// "usageDay.strip", "usageDay.loading", "usageDay.error", "usageDay.total",
// "usageDay.oldAgent", "usageDay.iosNote", "usageDay.coverage",
// "usageDay.noData", "usageDay.appList" (an AppUsageList, under the hourly
// chart in by-hour mode).
class UsageDayScreen : public Screen {
    Q_OBJECT
public:
    UsageDayScreen(SignedInSession &session, QString deviceId, std::optional<QDate> day = std::nullopt,
                   QWidget *parent = nullptr);

    QDate selectedDay() const { return m_selectedDay; }
    bool webMode() const { return m_webMode; }
    bool byHourMode() const { return m_byHour; }
    const std::optional<QSet<QString>> &usageDays() const { return m_usageDays; }
    // Another device: loads the selected day and the activity days for it.
    void setDevice(const QString &deviceId);
    void selectDay(const QDate &day);
    void setWebMode(bool on);
    void setByHourMode(bool on);
    void setShowAllDomains(bool on);
    QSize sizeHint() const override { return QSize(820, 860); }

protected:
    void setupContent() override;
    void apply() override;

private:
    enum class LoadState { loading, loaded, failed };
    void loadUsageForSelectedDay();
    void loadActivityDays();
    void rebuildResult();
    QWidget *usageResultView(const ChildDevice &device);
    QWidget *appsView(const ChildDevice &device, const UsageDay &day);
    // New names for the shown app list, in place.
    void updateAppRows(const ChildDevice &device);
    void openSiteSheet(const SiteUsage &site);
    bool isIos() const;

    SignedInSession &m_session;
    QString m_deviceId;
    QDate m_selectedDay;
    bool m_webMode = false;
    bool m_byHour = true;
    bool m_showAllDomains = false;
    LoadState m_state = LoadState::loading;
    QList<UsageDay> m_days;
    QString m_error;
    int m_generation = 0;
    int m_daysGeneration = 0;
    std::optional<QSet<QString>> m_usageDays;
    std::optional<DevicePolicy> m_builtPolicy;

    QWidget *m_choices = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QButtonGroup *m_hourGroup = nullptr;
    QVBoxLayout *m_stripSlot = nullptr;
    QWidget *m_strip = nullptr;
    QVBoxLayout *m_resultSlot = nullptr;
    QWidget *m_result = nullptr;
    QPointer<AppUsageList> m_appList; // in the shown result, if it lists apps
    bool m_appListByHour = false;
};
