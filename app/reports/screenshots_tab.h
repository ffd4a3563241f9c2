#pragma once

#include "app/kit/component.h"
#include "app/service/api/screenshot_api.h"

#include <QDate>
#include <QSet>

#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SignedInSession;

// The screenshots tab of one device: the off notice while capture is off;
// else a strip of the last seven days (days with screenshots marked) and
// the chosen day's screenshots by hour, with why an empty today is empty.
// A "shots" push for the device reloads today's list. showDevice() with
// another id loads it for the same day. Names: "screenshots",
// "screenshots.off", "screenshots.strip", "screenshots.loading",
// "screenshots.message", "screenshots.hint", "shotList".
class ScreenshotsTab : public Component {
    Q_OBJECT
public:
    ScreenshotsTab(SignedInSession &session, QString deviceId, QWidget *parent = nullptr,
                   QDate today = QDate::currentDate());

    void showDevice(const QString &deviceId);
    void selectDay(const QDate &day);
    QDate selectedDay() const { return m_selected; }
    // Pushes the full-size viewer on the tab's navigator (not for an
    // empty list), its images asked for with this load's headers.
    void openScreenshotViewer(QList<ScreenshotEntry> newestFirst, int index);
    // The viewer opener; by default openScreenshotViewer.
    void setOpenViewer(std::function<void(QList<ScreenshotEntry>, int)> open) { m_openViewer = std::move(open); }

protected:
    void setupContent() override;
    void apply() override;

private:
    enum class LoadState { loading, loaded, failed };
    void loadScreenshotsForSelectedDay(bool freshHeaders);
    void loadActivityDays();
    void showDayContent();
    void showStrip();
    void requestThumbnail(qint64 id, std::function<void(QImage)> done);

    SignedInSession &m_session;
    QString m_deviceId;
    QDate m_today;
    QDate m_selected;
    LoadState m_state = LoadState::loading;
    QList<ScreenshotEntry> m_shots;
    QString m_error;
    std::optional<ImageHeaders> m_headers;
    std::optional<QSet<QString>> m_shotDays;
    int m_generation = 0;
    int m_daysGeneration = 0;
    std::function<void(QList<ScreenshotEntry>, int)> m_openViewer;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_stripHolder = nullptr;
    QWidget *m_dayHolder = nullptr;
    // What the shown day content and strip were built from.
    int m_shownGeneration = -1;
    std::optional<QString> m_shownStatus;
    int m_shownInterval = -1;
    QString m_shownStrip;
};
