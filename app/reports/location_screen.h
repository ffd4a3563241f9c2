#pragma once

#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/locate_now.h"
#include "app/service/location_fix.h"
#include "app/service/service_failure.h"
#include "platform/map/geo_point.h"

#include <QPointer>

#include <chrono>
#include <optional>

class FamilyStore;
class LocationHistoryModel;
class LocationMapView;
class MapCamera;
class OwnPosition;
class QBoxLayout;
class QCheckBox;
class QLabel;
class ElidedTitleLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class SignedInSession;
struct FamilyChange;

struct LocationScreenTimings {
    LocateTimings locate;
    std::chrono::milliseconds ownPositionLimit{20000};
};

// One child device on a map: its newest position with the accuracy circle,
// the chosen day's stays (today and up to six days back), the parent's own
// position on request, and locate now, directions, share and copy. A
// member who may edit turns location reporting on and off here.
class LocationScreen : public Screen {
    Q_OBJECT
public:
    LocationScreen(SignedInSession &session, ChildDevice device, LocationScreenTimings timings = {},
                   OwnPosition *own = nullptr, QWidget *parent = nullptr);
    ~LocationScreen() override;

    // The device in the store with the given id, else the record given at
    // opening.
    ChildDevice currentLocationDevice() const;

    int dayOffset() const { return m_dayOffset; }
    std::optional<GeoPoint> ownPosition() const { return m_ownPosition; }
    MapCamera *camera() const { return m_camera; }

protected:
    void setupContent() override;
    void apply() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::optional<LocationFix> newestFix() const;
    void loadLocationHistory(bool quiet = false);
    void followLatestLocation();
    void fitMapToHistory();
    void locateOwnPosition();
    void centerOnLatestFix();
    void locate();
    void chooseDay(int index);
    void chooseEntry(const LocationFix &fix);
    void saveEnabled(bool enabled);
    void openSettings();
    void placeLayout();
    void placeMapButtons();
    QWidget *buildPanel(QWidget *parent);
    QWidget *buildOffView(QWidget *parent);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    ChildDevice m_given;
    LocationScreenTimings m_timings;
    OwnPosition *m_own;
    QMetaObject::Connection m_listener;

    // The screen's state.
    bool m_locating = false;
    MapCamera *m_camera;
    int m_dayOffset = 0;
    std::optional<QList<LocationFix>> m_history;
    bool m_fitPending = false; // the day's places to fit once they are in
    std::optional<LocationFix> m_selectedFix;
    std::optional<ServiceFailure> m_historyError;
    std::optional<GeoPoint> m_ownPosition;
    bool m_ownBusy = false;
    quint64 m_lastSeenRevision = 0;

    // The built widgets.
    LocationHistoryModel *m_model;
    QStackedWidget *m_pages = nullptr;
    QBoxLayout *m_split = nullptr;
    QWidget *m_mapArea = nullptr;
    QWidget *m_panel = nullptr;
    LocationMapView *m_map = nullptr;
    QToolButton *m_centerButton = nullptr;
    QToolButton *m_ownButton = nullptr;
    QWidget *m_ownBusyIndicator = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QWidget *m_settingsButton = nullptr;
    QWidget *m_turnOn = nullptr;
    QLabel *m_headerIcon = nullptr;
    ElidedTitleLabel *m_headerName = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_detail = nullptr;
    QLabel *m_fromMe = nullptr;
    QPushButton *m_locateButton = nullptr;
    QWidget *m_locateBusy = nullptr;
    QPushButton *m_myLocationButton = nullptr;
    QPushButton *m_directionsButton = nullptr;
    QPushButton *m_shareButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QList<QToolButton *> m_chips;
    QStackedWidget *m_dayContent = nullptr;
    QLabel *m_errorText = nullptr;
};

// Registers the screen as what the device screens open for a location.
void registerLocationScreen(LocationScreenTimings timings = {}, OwnPosition *own = nullptr);
