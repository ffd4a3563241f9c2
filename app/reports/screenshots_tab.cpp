#include "app/reports/screenshots_tab.h"

#include "app/kit/app_theme.h"
#include "app/kit/day_strip.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/kit/navigator.h"
#include "app/reports/screenshot_capture_status.h"
#include "app/reports/screenshot_deletions.h"
#include "app/reports/screenshot_hour_list.h"
#include "app/reports/screenshot_image_cache.h"
#include "app/reports/screenshot_viewer.h"
#include "app/reports/usage_load.h"
#include "app/service/api/service_api.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/live_frame_sender.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel *centredText(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    return label;
}

void replaceChild(QWidget *holder, QWidget *child)
{
    auto *layout = static_cast<QVBoxLayout *>(holder->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    layout->addWidget(child);
}

QWidget *holder(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    return w;
}

} // namespace

ScreenshotsTab::ScreenshotsTab(SignedInSession &session, QString deviceId, QWidget *parent, QDate today)
    : Component(parent), m_session(session), m_deviceId(std::move(deviceId)), m_today(today), m_selected(today)
{
    setObjectName(QStringLiteral("screenshots"));
    connect(&m_session.store(), &FamilyStore::changed, this, [this] {
        if (isBuilt())
            refresh();
    });
    connect(&m_session.channel(), &FamilyRealtimeChannel::screenshots, this, [this](const ScreenshotEvent &event) {
        if (event.deviceId == m_deviceId && m_selected == m_today)
            loadScreenshotsForSelectedDay(false);
    });
    // Everything deleted: the chosen day and the marks of the strip again.
    connect(&screenshotDeletionsOf(m_session), &ScreenshotDeletions::deleted, this, [this](const QString &deviceId) {
        if (deviceId != m_deviceId)
            return;
        m_shotDays.reset();
        loadScreenshotsForSelectedDay(false);
        loadActivityDays();
    });
    m_openViewer = [this](QList<ScreenshotEntry> list, int index) { openScreenshotViewer(std::move(list), index); };
    loadScreenshotsForSelectedDay(true);
    loadActivityDays();
}

void ScreenshotsTab::showDevice(const QString &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    m_shotDays.reset();
    loadScreenshotsForSelectedDay(true);
    loadActivityDays();
}

void ScreenshotsTab::selectDay(const QDate &day)
{
    m_selected = day;
    loadScreenshotsForSelectedDay(true);
}

void ScreenshotsTab::loadScreenshotsForSelectedDay(bool freshHeaders)
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    const int generation = ++m_generation;
    m_state = LoadState::loading;
    if (freshHeaders)
        m_headers.reset();
    if (isBuilt())
        refresh();
    auto task = [](ScreenshotApi api, ChildDevice device, QDate day, bool freshHeaders, QPointer<ScreenshotsTab> self,
                   int generation) -> QCoro::Task<> {
        try {
            QList<ScreenshotEntry> shots = co_await api.fetchScreenshotsForDay(device, day);
            // A token failure shows its text instead of waiting for ever.
            std::optional<ImageHeaders> headers;
            if (freshHeaders)
                headers = co_await api.imageHeaders();
            if (!self || self->m_generation != generation)
                co_return; // overtaken by a newer load
            if (headers)
                self->m_headers = std::move(headers);
            self->m_shots = std::move(shots);
            self->m_state = LoadState::loaded;
        } catch (...) {
            if (!self || self->m_generation != generation)
                co_return;
            self->m_error = userText(std::current_exception());
            self->m_state = LoadState::failed;
        }
        if (self->isBuilt())
            self->refresh();
    };
    QCoro::connect(task(m_session.api().screenshots, *device, m_selected, freshHeaders, QPointer<ScreenshotsTab>(this),
                        generation),
                   this, [] {});
}

void ScreenshotsTab::loadActivityDays()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    const int generation = ++m_daysGeneration;
    auto task = [](UsageApi api, ChildDevice device, QPointer<ScreenshotsTab> self, int generation) -> QCoro::Task<> {
        const ActivityDays days = co_await api.fetchDeviceActivityDays(device);
        if (!self || self->m_daysGeneration != generation)
            co_return;
        self->m_shotDays = days.shotDays;
        if (self->isBuilt())
            self->refresh();
    };
    QCoro::connect(task(m_session.api().usage, *device, QPointer<ScreenshotsTab>(this), generation), this, [] {});
}

void ScreenshotsTab::setupContent()
{
    const auto &s = currentCatalogue();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(body());
    layout->addWidget(m_pages);

    auto *off = new QWidget(m_pages);
    off->setObjectName(QStringLiteral("screenshots.off"));
    auto *offColumn = new QVBoxLayout(off);
    offColumn->addStretch(1);
    auto *icon = centredText(QStringLiteral("screenshots.off.icon"), QStringLiteral("▣"), off);
    icon->setFont(appFont(TextStyle::offGlyph, currentTheme().heading1));
    offColumn->addWidget(icon);
    auto *title = centredText(QStringLiteral("screenshots.off.title"), s.screenshotsAreOff(), off);
    title->setFont(appFont(TextStyle::offTitle, currentTheme().heading3));
    title->setMargin(4);
    offColumn->addWidget(title);
    auto *hint = centredText(QStringLiteral("screenshots.off.hint"), s.screenshotsTurnOnHint(), off);
    setStyleRole(hint, QStringLiteral("secondary"));
    offColumn->addWidget(hint);
    offColumn->addStretch(1);
    m_pages->addWidget(off);

    auto *main = new QWidget(m_pages);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    m_stripHolder = holder(main);
    column->addWidget(m_stripHolder);
    m_dayHolder = holder(main);
    column->addWidget(m_dayHolder, 1);
    m_pages->addWidget(main);
    m_shownGeneration = -1;
    m_shownStrip.clear();
}

void ScreenshotsTab::apply()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    if (!device->policy.screenshots.enabled) {
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);
    showStrip();
    showDayContent();
}

void ScreenshotsTab::showStrip()
{
    QStringList days = m_shotDays ? QStringList(m_shotDays->begin(), m_shotDays->end()) : QStringList{QStringLiteral("-")};
    days.sort();
    const QString key = formatIsoDate(m_selected) + QLatin1Char('|') + days.join(QLatin1Char(','));
    if (key == m_shownStrip)
        return;
    m_shownStrip = key;
    auto *strip = new DayStrip(m_selected, [this](QDate day) { selectDay(day); }, m_shotDays, 7, m_stripHolder);
    strip->setObjectName(QStringLiteral("screenshots.strip"));
    replaceChild(m_stripHolder, strip);
}

void ScreenshotsTab::showDayContent()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    const std::optional<QString> status = captureStatusText(*device);
    const int interval = device->policy.screenshots.intervalSec;
    // A push that changes nothing shown keeps the list and its scroll.
    if (m_shownGeneration == m_generation && m_state != LoadState::loading && m_shownStatus == status &&
        m_shownInterval == interval)
        return;
    const auto &s = currentCatalogue();
    QWidget *content = nullptr;
    if (m_state == LoadState::loading || (m_state == LoadState::loaded && !m_headers)) {
        content = loadingIndicator(QStringLiteral("screenshots.loading"));
    } else if (m_state == LoadState::failed) {
        content = centredText(QStringLiteral("screenshots.message"), m_error, m_dayHolder);
    } else if (m_shots.isEmpty()) {
        QString text = s.screenshotsNoneForDay(m_selected.day(), m_selected.month());
        if (m_selected == m_today && status)
            text += QStringLiteral("\n\n") + *status;
        content = centredText(QStringLiteral("screenshots.message"), text, m_dayHolder);
    } else {
        content = new QWidget(m_dayHolder);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *hint = new QLabel(QStringLiteral("ⓘ ") + s.screenshotsTimelineNote(), content);
        hint->setObjectName(QStringLiteral("screenshots.hint"));
        hint->setWordWrap(true);
        hint->setContentsMargins(12, 6, 12, 6);
        setStyleRole(hint, QStringLiteral("secondary note"));
        column->addWidget(hint);
        QPointer<ScreenshotsTab> self(this);
        auto open = [self](QList<ScreenshotEntry> list, int index) {
            if (self && self->m_openViewer)
                self->m_openViewer(std::move(list), index);
        };
        column->addWidget(new ScreenshotHourList(
                              m_shots, interval,
                              [self](qint64 id, std::function<void(QImage)> done) {
                                  if (self)
                                      self->requestThumbnail(id, std::move(done));
                              },
                              open, content),
                          1);
    }
    m_shownGeneration = m_state == LoadState::loading ? -1 : m_generation;
    m_shownStatus = status;
    m_shownInterval = interval;
    replaceChild(m_dayHolder, content);
}

void ScreenshotsTab::openScreenshotViewer(QList<ScreenshotEntry> newestFirst, int index)
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    Navigator *navigator = Navigator::of(this);
    if (newestFirst.isEmpty() || !device || !m_headers || !navigator)
        return;
    auto fetch = [](ScreenshotApi api, QUrl url, ImageHeaders headers) -> QCoro::Task<QByteArray> {
        QCoro::Task<QByteArray> pending = api.fetchImage(std::move(url), std::move(headers));
        QByteArray bytes = co_await std::move(pending);
        co_return bytes;
    };
    const ScreenshotApi api = m_session.api().screenshots;
    const ImageHeaders headers = *m_headers;
    const ChildDevice shown = *device;
    const bool other = isInOtherFamily(m_session.store().state(), *device);
    navigator->push(new ScreenshotViewer(std::move(newestFirst), index, [fetch, api, headers, shown, other](qint64 id) {
        return fetch(api, screenshotImageUri(shown, id, other), headers);
    }));
}

void ScreenshotsTab::requestThumbnail(qint64 id, std::function<void(QImage)> done)
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device || !m_headers)
        return;
    const QUrl url = screenshotImageUri(*device, id, isInOtherFamily(m_session.store().state(), *device));
    auto task = [](ScreenshotApi api, QUrl url, ImageHeaders headers, std::function<void(QImage)> done) -> QCoro::Task<> {
        QImage image;
        try {
            image = decodeThumbnail(co_await api.fetchImage(url, headers));
        } catch (const std::exception &) {
        }
        done(image);
    };
    QCoro::connect(task(m_session.api().screenshots, url, *m_headers, std::move(done)), this, [] {});
}
