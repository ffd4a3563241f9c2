#include "app/reports/usage_day_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/day_strip.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/history_text.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/app_usage_list.h"
#include "app/reports/app_usage_model.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/site_blocking.h"
#include "app/reports/site_sheet.h"
#include "app/reports/usage_load.h"
#include "app/reports/web_history_view.h"
#include "app/reports/weekly_usage.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

QPushButton *segment(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    setStyleRole(button, QStringLiteral("chip"));
    return button;
}

QLabel *noteLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setObjectName(name);
    setStyleRole(note, QStringLiteral("muted note"));
    note->setWordWrap(true);
    return note;
}

QLabel *centred(const QString &text, const QString &name, int margin)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(margin, margin, margin, margin);
    return label;
}

} // namespace

UsageDayScreen::UsageDayScreen(SignedInSession &session, QString deviceId, std::optional<QDate> day, QWidget *parent)
    : Screen(parent), m_session(session), m_deviceId(std::move(deviceId)),
      m_selectedDay(day.value_or(QDate::currentDate()))
{
    setObjectName(QStringLiteral("usageDay"));
    setMinimumHeight(640); // the result fills the rest: a dialog-style window must not shrink to the strip
    connect(&m_session.store(), &FamilyStore::changed, this, [this] {
        if (isBuilt())
            refresh();
    });
    loadUsageForSelectedDay();
    loadActivityDays();
}

bool UsageDayScreen::isIos() const
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    return device && device->platform == DevicePlatform::ios;
}

void UsageDayScreen::setDevice(const QString &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    loadUsageForSelectedDay();
    loadActivityDays();
    if (isBuilt())
        rebuild();
}

void UsageDayScreen::selectDay(const QDate &day)
{
    m_selectedDay = day;
    loadUsageForSelectedDay();
    if (isBuilt())
        refresh();
}

void UsageDayScreen::setWebMode(bool on)
{
    if (m_webMode == on)
        return;
    m_webMode = on;
    rebuildResult();
}

void UsageDayScreen::setByHourMode(bool on)
{
    if (m_byHour == on)
        return;
    m_byHour = on;
    rebuildResult();
}

void UsageDayScreen::setShowAllDomains(bool on)
{
    if (m_showAllDomains == on)
        return;
    m_showAllDomains = on;
    // After the chip's own signal: the chip is part of what is replaced.
    QMetaObject::invokeMethod(this, [this] { rebuildResult(); }, Qt::QueuedConnection);
}

void UsageDayScreen::loadUsageForSelectedDay()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    const int generation = ++m_generation;
    m_state = LoadState::loading;
    const QString key = formatIsoDate(m_selectedDay);
    auto task = [](UsageApi api, ChildDevice device, QString key, QPointer<UsageDayScreen> self, int generation) -> QCoro::Task<> {
        UsageLoad load = co_await loadUsage(api, device, key, key);
        if (!self || self->m_generation != generation)
            co_return; // a newer load replaced this one
        self->m_state = load.failed ? LoadState::failed : LoadState::loaded;
        self->m_days = std::move(load.days);
        self->m_error = load.error;
        self->rebuildResult();
    };
    QCoro::connect(task(m_session.api().usage, *device, key, QPointer<UsageDayScreen>(this), generation), this, [] {});
}

void UsageDayScreen::loadActivityDays()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    const int generation = ++m_daysGeneration;
    auto task = [](UsageApi api, ChildDevice device, QPointer<UsageDayScreen> self, int generation) -> QCoro::Task<> {
        const ActivityDays days = co_await api.fetchDeviceActivityDays(device);
        if (!self || self->m_daysGeneration != generation)
            co_return;
        self->m_usageDays = days.usageDays;
        if (self->isBuilt())
            self->refresh();
    };
    QCoro::connect(task(m_session.api().usage, *device, QPointer<UsageDayScreen>(this), generation), this, [] {});
}

void UsageDayScreen::setupContent()
{
    const auto &s = currentCatalogue();
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ScreenTopBar(this, s.reportUsageTimeFor(device ? device->childName : QString()), body()));

    m_choices = new QWidget(body());
    auto *choiceRow = new QHBoxLayout(m_choices);
    choiceRow->setContentsMargins(12, 0, 12, 0);
    m_modeGroup = new QButtonGroup(m_choices);
    auto *apps = segment(QStringLiteral("▦  ") + s.rulesApps(), QStringLiteral("usageDay.apps"), m_choices);
    auto *web = segment(QStringLiteral("🌐  ") + s.reportWebsites(), QStringLiteral("usageDay.web"), m_choices);
    m_modeGroup->addButton(apps, 0);
    m_modeGroup->addButton(web, 1);
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int id) { setWebMode(id == 1); });
    choiceRow->addWidget(apps);
    choiceRow->addWidget(web);
    choiceRow->addSpacing(16);
    m_hourGroup = new QButtonGroup(m_choices);
    auto *byHour = segment(QStringLiteral("🕒 ") + usageReportText(QStringLiteral("byHour")), QStringLiteral("usageDay.byHour"), m_choices);
    auto *all = segment(QStringLiteral("☰ ") + usageReportText(QStringLiteral("all")), QStringLiteral("usageDay.all"), m_choices);
    m_hourGroup->addButton(byHour, 1);
    m_hourGroup->addButton(all, 0);
    connect(m_hourGroup, &QButtonGroup::idClicked, this, [this](int id) { setByHourMode(id == 1); });
    choiceRow->addWidget(byHour);
    choiceRow->addWidget(all);
    choiceRow->addStretch(1);
    column->addWidget(m_choices);

    m_stripSlot = new QVBoxLayout;
    m_stripSlot->setContentsMargins(12, 0, 12, 0);
    column->addLayout(m_stripSlot);
    m_strip = nullptr;
    m_resultSlot = new QVBoxLayout;
    m_resultSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_resultSlot, 1);
    m_result = nullptr;
}

void UsageDayScreen::apply()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    if (device->platform == DevicePlatform::ios)
        m_webMode = false;
    m_choices->setVisible(device->platform != DevicePlatform::ios);
    m_modeGroup->button(m_webMode ? 1 : 0)->setChecked(true);
    m_hourGroup->button(m_byHour ? 1 : 0)->setChecked(true);
    const QString stripKey = formatIsoDate(m_selectedDay) + QLatin1Char('/') +
                             (m_usageDays ? QString::number(m_usageDays->size()) : QStringLiteral("-"));
    if (!m_strip || m_strip->property("key").toString() != stripKey) {
        if (m_strip) {
            m_strip->setParent(nullptr);
            m_strip->deleteLater();
        }
        auto *strip = new DayStrip(m_selectedDay, [this](QDate day) { selectDay(day); }, m_usageDays, 365);
        strip->setObjectName(QStringLiteral("usageDay.strip"));
        strip->setProperty("key", stripKey);
        m_stripSlot->addWidget(strip);
        m_strip = strip;
    }
    // The result follows the device's policy (web history, custom app names)
    // and status (installed app names): an app list takes new names in place.
    if (!m_result || m_result->property("state").toInt() != int(m_state)) {
        rebuildResult();
    } else if (m_appList) {
        updateAppRows(*device);
        m_builtPolicy = device->policy;
    } else if (!m_builtPolicy || *m_builtPolicy != device->policy) {
        rebuildResult();
    }
}

void UsageDayScreen::rebuildResult()
{
    if (!isBuilt())
        return;
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    if (m_result) {
        m_result->hide();
        m_result->setParent(nullptr);
        m_result->deleteLater();
    }
    m_appList = nullptr;
    m_result = usageResultView(*device);
    m_result->setProperty("state", int(m_state));
    m_builtPolicy = device->policy;
    m_resultSlot->addWidget(m_result);
    if (m_modeGroup) {
        m_modeGroup->button(m_webMode ? 1 : 0)->setChecked(true);
        m_hourGroup->button(m_byHour ? 1 : 0)->setChecked(true);
    }
}

QWidget *UsageDayScreen::usageResultView(const ChildDevice &device)
{
    const auto &s = currentCatalogue();
    if (m_state == LoadState::loading)
        return loadingIndicator(QStringLiteral("usageDay.loading"));
    if (m_state == LoadState::failed)
        return centred(s.reportLoadFailed() + QStringLiteral("\n") + m_error, QStringLiteral("usageDay.error"), 24);
    const std::optional<UsageDay> day = m_days.isEmpty() ? std::nullopt : std::optional<UsageDay>(m_days.first());
    const bool ios = device.platform == DevicePlatform::ios;
    if (m_webMode && !ios) {
        WebHistoryInputs inputs;
        inputs.day = day;
        inputs.policy = device.policy;
        inputs.selectedDay = m_selectedDay;
        inputs.deviceName = device.name;
        inputs.byHour = m_byHour;
        inputs.showAllDomains = m_showAllDomains;
        inputs.onShowAllDomains = [this](bool on) { setShowAllDomains(on); };
        inputs.onOpenSite = [this](const SiteUsage &site) { openSiteSheet(site); };
        return webHistoryView(inputs, nullptr);
    }
    if (ios && (!day || day->apps.isEmpty())) {
        return centred(historyCoverageText(device) + QStringLiteral("\n\n") + historyNoteText(),
                       QStringLiteral("usageDay.coverage"), 24);
    }
    if (day && !day->apps.isEmpty())
        return appsView(device, *day);
    return centred(s.dailyLogEmpty(m_selectedDay.day(), m_selectedDay.month(), s.commonAppWord(), device.name),
                   QStringLiteral("usageDay.noData"), 24);
}

QWidget *UsageDayScreen::appsView(const ChildDevice &device, const UsageDay &day)
{
    const bool ios = device.platform == DevicePlatform::ios;
    auto *totalCard = new QFrame;
    totalCard->setObjectName(QStringLiteral("usageDay.total"));
    setStyleRole(totalCard, QStringLiteral("card"));
    auto *totalRow = new QHBoxLayout(totalCard);
    totalRow->setContentsMargins(16, 12, 16, 12);
    totalRow->addWidget(new QLabel(currentCatalogue().reportTotalTime(), totalCard), 1);
    auto *totalValue = new QLabel(formatShortDuration(day.totalMin), totalCard);
    totalValue->setObjectName(QStringLiteral("usageDay.total.value"));
    setStyleRole(totalValue, QStringLiteral("bold"));
    totalRow->addWidget(totalValue);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *list = new AppUsageList;
    m_appList = list;
    m_appListByHour = !ios && m_byHour && hasHourData(day);
    if (m_appListByHour) {
        column->setContentsMargins(0, 0, 0, 0);
        totalCard->setParent(content);
        column->addWidget(totalCard);
        QList<int> values;
        list->usageModel()->setRows(appsByHourRows(device, day, &values));
        QList<int> hours;
        for (const AppUsageRow &row : list->usageModel()->rows()) {
            if (row.header)
                hours.append(row.hour);
        }
        AppUsageModel *model = list->usageModel();
        column->addWidget(new HourlyUsageChart(values, usageReportText(QStringLiteral("perHourApp")), hours, list,
                                               [model](int hour) { return model->headerRow(hour); }, content),
                          1);
        return content;
    }
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    if (!ios && m_byHour)
        column->addWidget(noteLabel(usageReportText(QStringLiteral("oldAgent")), QStringLiteral("usageDay.oldAgent"), content));
    if (ios)
        column->addWidget(noteLabel(historyNoteText(), QStringLiteral("usageDay.iosNote"), content));
    totalCard->setParent(content);
    column->addWidget(totalCard);
    list->usageModel()->setRows(appListRows(device, day));
    list->setParent(content);
    column->addWidget(list, 1);
    return content;
}

void UsageDayScreen::updateAppRows(const ChildDevice &device)
{
    if (!m_appList || m_days.isEmpty())
        return;
    const UsageDay &day = m_days.first();
    m_appList->usageModel()->setRows(m_appListByHour ? appsByHourRows(device, day, nullptr) : appListRows(device, day));
}

void UsageDayScreen::openSiteSheet(const SiteUsage &site)
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    const bool offer = !device->policy.web.blockList.contains(site.name);
    QPointer<UsageDayScreen> self(this);
    auto *sheet = new SiteSheet(site, offer, [self](const QString &name) {
        if (self)
            startShown(self, blockSiteFromHistory(self->m_session, self->m_deviceId, name));
    });
    SheetOptions options;
    options.scrollControlled = true;
    options.enableDrag = true;
    QCoro::connect(showModalSheet(this, sheet, options), this, [](const QVariant &) {});
}
