/*
 * Shows where a device is: a map beside or above a panel with status, actions and the positions of
 * one of seven days. Handlers and coroutines change the state members (day, history, error, chosen
 * entry, busy flags) and call apply(), which writes that state to the widgets and does nothing
 * before setupContent() has made the pages. Changes of the store arrive in followLatestLocation(),
 * which uses a revision number to tell a new position from other changes. Coroutines hold a
 * QPointer to the screen and test it before they touch the screen again.
 */
#include "app/reports/location_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/elided_title_label.h"
#include "app/kit/location_screen_start.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/flow_layout.h"
#include "app/kit/formatting.h"
#include "app/kit/locate_now_action.h"
#include "app/kit/location_actions.h"
#include "app/kit/location_map_view.h"
#include "app/kit/location_screen_hook.h"
#include "app/kit/location_text.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/retry_message.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/section_header.h"
#include "app/kit/shown_task.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/user_text.h"
#include "app/reports/location_history_model.h"
#include "app/reports/location_settings_sheet.h"
#include "app/rules/child_request_answer.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/location_history.h"
#include "app/service/policy_saves.h"
#include "app/service/signed_in_session.h"
#include "platform/map/map_camera.h"
#include "platform/map/map_view.h"
#include "platform/position/own_position.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QGuiApplication>
#include <QToolButton>

namespace {

// Used only beside the map in a wide window; below the map the panel takes the full width.
constexpr int kPanelWidth = 380;
// The floating buttons over the map's right edge: 40 wide, 12 from it.
constexpr int kMapButtonsRoom = 12 + 40;
// Number of day chips: offsets 0 (today) to 6.
constexpr int kDays = 7;

QLabel *secondaryLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    setStyleRole(label, QStringLiteral("secondary"));
    return label;
}

// A history row: icon, title and subtitle; a click chooses it.
class HistoryRow : public QFrame {
public:
    // Builds the empty row only; the texts come with show(index), which serves new rows and
    // refreshed ones alike.
    HistoryRow(std::function<void()> chosen, QWidget *parent)
        : QFrame(parent)
        , m_chosen(std::move(chosen))
    {
        setObjectName(QStringLiteral("locationHistoryRow"));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(10);
        m_icon = new QLabel(this);
        m_icon->setFixedWidth(20);
        m_icon->setAlignment(Qt::AlignCenter);
        row->addWidget(m_icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("locationHistoryTitle"));
        m_subtitle = secondaryLabel(QStringLiteral("locationHistorySubtitle"), this);
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
    }

    // This hides QWidget::show(): it fills the row and does not change its visibility.
    void show(const QModelIndex &index)
    {
        const bool gps = index.data(LocationHistoryModel::GpsRole).toBool();
        m_icon->setText(gps ? QStringLiteral("◉") : QStringLiteral("◌"));
        m_title->setText(index.data(LocationHistoryModel::TitleRole).toString());
        m_subtitle->setText(index.data(LocationHistoryModel::SubtitleRole).toString());
        const bool selected = index.data(LocationHistoryModel::SelectedRole).toBool();
        setProperty("selected", selected);
        // An unselected row sets the empty role explicitly, because the same widget may have been
        // shown as selected before.
        setStyleRole(this, selected ? QStringLiteral("tintRow accent") : QString());
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release reaches the row even when the pointer has left it, so the position is
        // tested: dragging off the row before letting go chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_chosen)
            m_chosen();
    }

private:
    std::function<void()> m_chosen;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
};

// An 18-pixel indicator of work under way, hidden until asked for.
QProgressBar *smallBusyIndicator(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // A range from 0 to 0 makes QProgressBar show activity without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(18, 4);
    bar->hide();
    return bar;
}

QString titleOf(const ChildDevice &device)
{
    return locationText(QStringLiteral("titleOf"), {{QStringLiteral("child"), deviceDisplayName(device)}});
}

// Margins that keep fitted points clear of the floating buttons as well.
QMarginsF roomForMapButtons(double margin)
{
    // Only the right side gets the extra room: a margin of 48 becomes 48 + 52 = 100 there.
    return QMarginsF(margin, margin, margin + kMapButtonsRoom, margin);
}

QToolButton *floatingButton(const QString &name, const QString &glyph, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(tooltip);
    button->setFixedSize(40, 40);
    setStyleRole(button, QStringLiteral("mapButton"));
    return button;
}

} // namespace

LocationScreen::LocationScreen(SignedInSession &session, ChildDevice device, LocationScreenTimings timings, OwnPosition *own,
                               QWidget *parent)
    : Screen(parent)
    , m_session(session)
    , m_store(session.store())
    , m_storeGuard(&session.store())
    , m_given(std::move(device))
    , m_timings(timings)
    , m_own(own ? own : &OwnPosition::application())
    , m_camera(new MapCamera(this))
    , m_model(new LocationHistoryModel(this))
{
    setObjectName(QStringLiteral("locationScreen"));
    // Noted before the store is watched, so a position already known on opening does not count as
    // a new one.
    m_lastSeenRevision = m_store.locationRevision(m_given.id);
    // The change itself is not looked at, as followLatestLocation() finds out what is new. The
    // connection is kept for the destructor.
    m_listener = connect(&m_store, &FamilyStore::changed, this, [this](const FamilyChange &) { followLatestLocation(); });
    // Back in the foreground, the day's positions are read again, in place.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            loadLocationHistory(true);
    });
    // A record handed back replaces the caller's, and is what currentLocationDevice() falls back
    // on when the store does not have the device.
    if (std::optional<ChildDevice> held = startLocationScreen(m_store, m_given.id, [this] { followLatestLocation(); },
                                                              [this] { loadLocationHistory(); }))
        m_given = std::move(*held);
}

LocationScreen::~LocationScreen()
{
    // Qt would drop the connection only in ~QObject, after this class's members are gone; cutting
    // it here keeps a change of the store from reaching a half-destroyed screen. The guard is
    // asked first because m_store is a plain reference and the store may have gone before the
    // screen.
    if (m_storeGuard)
        QObject::disconnect(m_listener);
}

ChildDevice LocationScreen::currentLocationDevice() const
{
    // The store's record goes first, so name and location switch are current. The result is a copy
    // and stays valid when the store changes afterwards, which saveEnabled() relies on.
    if (m_storeGuard) {
        if (const ChildDevice *held = m_store.state().device(m_given.id))
            return *held;
    }
    return m_given;
}

std::optional<LocationFix> LocationScreen::newestFix() const
{
    // Empty when the store is gone or has no position for the device. The chosen day plays no part
    // here: the newest position shows on the map and in the status for past days too.
    if (!m_storeGuard)
        return std::nullopt;
    const auto found = m_store.state().deviceLocations.constFind(m_given.id);
    if (found == m_store.state().deviceLocations.constEnd())
        return std::nullopt;
    return *found;
}

void LocationScreen::loadLocationHistory(bool quiet)
{
    // Reads the chosen day's positions. A load that is not quiet drops the present rows and asks
    // for the map to be fitted afterwards; a quiet one leaves the rows up until the answer comes
    // and does not ask for a fit. Success clears the error and the chosen entry in both cases.
    const LocationDay day = locationDayWindow(m_dayOffset);
    if (!quiet) {
        m_fitPending = true;
        m_history.reset();
        if (isBuilt())
            apply();
    }
    QPointer<LocationScreen> self(this);
    // The lambda captures nothing and gets everything as parameters: a coroutine copies its
    // parameters into its frame, but captures would stay in the lambda object, which is gone once
    // this function returns.
    auto run = [](QPointer<LocationScreen> self, LocationApi api, QString id, LocationDay day, bool quiet) -> QCoro::Task<> {
        try {
            QList<LocationFix> fixes = co_await api.history(id, day.from, day.to);
            // The screen may have been deleted or finished during the wait, so nothing of it may
            // be used before this test.
            if (!self || self->isFinished())
                co_return;
            self->m_history = std::move(fixes);
            self->m_historyError.reset();
            self->m_selectedFix.reset();
            self->apply();
            // The map fits the day's places unless it has followed a new
            // fix since the load started (that one is what to show).
            if (!quiet && self->m_fitPending)
                QTimer::singleShot(0, self.data(), [self] {
                    // Asked a second time, since a new position may have moved the camera before
                    // the timer ran. Clearing the flag before the fit makes a further waiting
                    // timer do nothing.
                    if (self && self->m_fitPending) {
                        self->m_fitPending = false;
                        self->fitMapToHistory();
                    }
                });
        } catch (const ServiceFailure &failure) {
            if (!self || self->isFinished())
                co_return;
            qWarning("location history failed: %s", failure.what());
            // m_history stays as it is; apply() puts the error page before whatever it holds.
            self->m_historyError = failure;
            self->apply();
        }
    };
    startDetached(run(self, m_session.api().locations, m_given.id, day, quiet));
}

void LocationScreen::fitMapToHistory()
{
    // Collects the day's positions and the newest one, which is added for past days as well, so
    // that the present place stays in view. Without a history only the newest counts.
    QList<GeoPoint> points;
    for (const LocationFix &fix : m_history.value_or(QList<LocationFix>()))
        points << GeoPoint{fix.latitude, fix.longitude};
    if (const auto fix = newestFix())
        points << GeoPoint{fix->latitude, fix->longitude};
    // Fitting needs at least two points; a single one is centred at zoom 16, and with none the
    // camera stays where it is.
    if (points.size() >= 2)
        m_camera->fitPoints(points, roomForMapButtons(48), 17);
    else if (points.size() == 1)
        m_camera->moveTo(points.first(), 16);
}

void LocationScreen::followLatestLocation()
{
    // Runs on each change of the store and may come before the widgets exist. The camera and the
    // history are touched only when the revision has moved; the widgets are refreshed in any case
    // once they are built.
    if (isFinished() || !m_storeGuard)
        return;
    const quint64 revision = m_store.locationRevision(m_given.id);
    if (revision != m_lastSeenRevision) {
        // Stored before anything is done with the new position, so the same revision is acted on
        // only once, even when no fix is found for it.
        m_lastSeenRevision = revision;
        if (const auto fix = newestFix()) {
            // A new position belongs to today, so the list of a past day is not read again. The
            // load is quiet to keep the rows in place.
            if (m_dayOffset == 0)
                loadLocationHistory(true);
            // A zoom of 14 or more is the user's to keep: 15 stays 15, while 12, or an unknown
            // zoom taken as 0, becomes 16. The pending fit is given up only if moveTo() reports
            // success; otherwise it still runs and includes this position through newestFix().
            const double zoom = m_camera->zoom().value_or(0);
            if (m_camera->moveTo({fix->latitude, fix->longitude}, zoom >= 14 ? zoom : 16))
                m_fitPending = false;
        }
    }
    // The device's record (name, location switch) and rights show too.
    if (isBuilt())
        apply();
}

void LocationScreen::centerOnLatestFix()
{
    // Unlike following a new position, this sets zoom 16 whatever the zoom was before.
    if (const auto fix = newestFix())
        m_camera->moveTo({fix->latitude, fix->longitude}, 16);
}

void LocationScreen::locateOwnPosition()
{
    // The panel's button and the floating one both lead here, and the flag lets only one search
    // run at a time. apply() disables both buttons while it is set.
    if (m_ownBusy)
        return;
    m_ownBusy = true;
    apply();
    QPointer<LocationScreen> self(this);
    auto run = [](QPointer<LocationScreen> self, OwnPosition *own, std::chrono::milliseconds limit) -> QCoro::Task<> {
        // `own` is a plain pointer, so the object behind it must outlive the search.
        const std::optional<GeoPoint> found = co_await own->find(limit);
        if (!self || self->isFinished())
            co_return;
        self->m_ownBusy = false;
        // A failed search leaves an earlier own position in place, on the map and for directions.
        if (found)
            self->m_ownPosition = found;
        self->apply();
        if (!found) {
            showSnackBar(self, locationText(QStringLiteral("myLocationFailed")));
            co_return;
        }
        // The own position and, if known, the device's newest one are brought into view together;
        // alone, the own position is centred. With a margin of 64 the right side keeps 64 + 52 =
        // 116 free.
        QList<GeoPoint> points{*found};
        if (const auto fix = self->newestFix())
            points << GeoPoint{fix->latitude, fix->longitude};
        if (points.size() < 2)
            self->m_camera->moveTo(*found, 16);
        else
            self->m_camera->fitPoints(points, roomForMapButtons(64), 17);
    };
    startDetached(run(self, m_own, m_timings.ownPositionLimit));
}

void LocationScreen::locate()
{
    // One request at a time; the flag also turns the button's text to "locating" and shows its
    // indicator through apply().
    if (m_locating)
        return;
    m_locating = true;
    apply();
    QPointer<LocationScreen> self(this);
    auto run = [](QPointer<LocationScreen> self, QCoro::Task<> request) -> QCoro::Task<> {
        // The request yields no value here. A new position shows up as a change of the store, so
        // only the busy state is left to clear.
        co_await std::move(request);
        if (self && !self->isFinished()) {
            self->m_locating = false;
            self->apply();
        }
    };
    startDetached(run(self, requestLocateNow(this, m_session, m_given.id, m_timings.locate)));
}

void LocationScreen::chooseDay(int index)
{
    // The index of the chip is the day offset. apply() has to follow even if the offset is the
    // same: the chips are checkable one by one, and a click on the chosen chip has just unchecked
    // it.
    m_dayOffset = index;
    apply();
    loadLocationHistory();
}

void LocationScreen::chooseEntry(const LocationFix &fix)
{
    // From now on sharing and copying use this entry instead of the newest position, until a load
    // of the history succeeds.
    m_selectedFix = fix;
    apply();
    m_camera->moveTo({fix.latitude, fix.longitude}, 17);
}

void LocationScreen::saveEnabled(bool enabled)
{
    // The policy is sent as a whole, so it starts from the store's current one and only the
    // location switch is changed.
    const ChildDevice device = currentLocationDevice();
    DevicePolicy policy = device.policy;
    policy.locationEnabled = enabled;
    // The store holds the new value at once; a refused save is told by the
    // shared failure path.
    startShown(this, putDevicePolicy(m_session, device, policy));
    // The switch is not kept in the screen: apply() reads it back from the device record and swaps
    // the pages.
    apply();
}

void LocationScreen::openSettings()
{
    // Because the sheet is not a child of the screen, its callbacks go through a guarded pointer:
    // without the screen the switch reads as off and a tap saves nothing.
    QPointer<LocationScreen> self(this);
    auto *sheet = new LocationSettingsSheet(
        [self] { return self ? self->currentLocationDevice().policy.locationEnabled : false; },
        [self](bool on) {
            if (self)
                self->saveEnabled(on);
        });
    // The sheet stands over the navigator, not inside the screen: it goes
    // when the screen does.
    connect(this, &Screen::finished, sheet, [sheet] { sheet->close(); });
    startDetached([](QWidget *context, Screen *sheet) -> QCoro::Task<> { co_await showModalSheet(context, sheet); }(this, sheet));
}

QWidget *LocationScreen::buildOffView(QWidget *parent)
{
    auto *off = new QWidget(parent);
    off->setObjectName(QStringLiteral("locationOffView"));
    auto *column = new QVBoxLayout(off);
    column->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("⌖"), off);
    icon->setFont(appFont(TextStyle::offGlyph, currentTheme().body));
    setStyleRole(icon, QStringLiteral("secondary"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(locationText(QStringLiteral("off")), off);
    text->setObjectName(QStringLiteral("locationOff"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton *turnOn = filledButton(locationText(QStringLiteral("turnOn")), QStringLiteral("locationTurnOn"), off);
    connect(turnOn, &QPushButton::clicked, this, [this] { saveEnabled(true); });
    column->addWidget(turnOn, 0, Qt::AlignHCenter);
    // Kept so that apply() can hide the button from users who may not edit the device; the text
    // above it stays.
    m_turnOn = turnOn;
    column->addStretch(1);
    return off;
}

QWidget *LocationScreen::buildPanel(QWidget *parent)
{
    const AppTheme &theme = currentTheme();
    // Made once, with the changing texts left empty for apply(). The content has no parent yet; it
    // goes to verticalScrollArea() at the end.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_headerIcon = new QLabel(content);
    m_headerIcon->setFixedSize(20, 20);
    header->addWidget(m_headerIcon);
    // A long name ends with "…" rather than widening the panel.
    m_headerName = new ElidedTitleLabel(content);
    m_headerName->setObjectName(QStringLiteral("locationDeviceName"));
    m_headerName->setFont(appFont(TextStyle::strong, theme.body));
    header->addWidget(m_headerName, 1);
    column->addLayout(header);

    m_status = new QLabel(content);
    m_status->setObjectName(QStringLiteral("locationStatus"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    m_detail = secondaryLabel(QStringLiteral("locationDetail"), content);
    column->addWidget(m_detail);
    m_fromMe = secondaryLabel(QStringLiteral("locationFromMe"), content);
    column->addWidget(m_fromMe);

    auto *buttons = new QWidget(content);
    auto *flow = new FlowLayout(buttons, 8);
    m_locateButton = textButton(locationText(QStringLiteral("locate")), QStringLiteral("locationLocate"), buttons);
    connect(m_locateButton, &QPushButton::clicked, this, [this] { locate(); });
    // While it runs, an indicator stands before it.
    auto *locate = new QWidget(buttons);
    // Indicator and button share one widget, so the flow layout treats them as a single item and
    // cannot break the line between them.
    auto *locateRow = new QHBoxLayout(locate);
    locateRow->setContentsMargins(0, 0, 0, 0);
    locateRow->setSpacing(6);
    m_locateBusy = smallBusyIndicator(QStringLiteral("locationLocate.busy"), locate);
    locateRow->addWidget(m_locateBusy, 0, Qt::AlignVCenter);
    m_locateButton->setParent(locate);
    locateRow->addWidget(m_locateButton);
    m_myLocationButton = textButton(locationText(QStringLiteral("myLocation")), QStringLiteral("locationMyLocation"), buttons);
    connect(m_myLocationButton, &QPushButton::clicked, this, [this] { locateOwnPosition(); });
    m_directionsButton = textButton(locationText(QStringLiteral("directions")), QStringLiteral("locationDirections"), buttons);
    // Directions lead to the newest position even when a history entry is chosen. m_ownPosition
    // may be empty.
    connect(m_directionsButton, &QPushButton::clicked, this, [this] {
        if (const auto fix = newestFix())
            openDirections(*fix, m_ownPosition);
    });
    m_shareButton = textButton(locationText(QStringLiteral("share")), QStringLiteral("locationShare"), buttons);
    connect(m_shareButton, &QPushButton::clicked, this, [this] {
        // The chosen entry goes before the newest position, here and for the copied link. apply()
        // shows both buttons by the same condition.
        if (const auto fix = m_selectedFix ? m_selectedFix : newestFix())
            shareChildLocation(this, currentLocationDevice(), *fix);
    });
    m_copyButton = textButton(locationText(QStringLiteral("copyLink")), QStringLiteral("locationCopyLink"), buttons);
    connect(m_copyButton, &QPushButton::clicked, this, [this] {
        if (const auto fix = m_selectedFix ? m_selectedFix : newestFix())
            copyLocationText(this, locationMapLink(*fix));
    });
    flow->addWidget(locate);
    for (QPushButton *button : {m_myLocationButton, m_directionsButton, m_shareButton, m_copyButton})
        flow->addWidget(button);
    column->addWidget(buttons);

    column->addSpacing(8);
    column->addWidget(new SectionHeader(locationText(QStringLiteral("history")), content));

    auto *chips = new QWidget(content);
    chips->setFixedHeight(40);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // A chip's place in this list is its day offset; apply(), the click handler and eventFilter()
    // all depend on that.
    m_chips.clear();
    for (int index = 0; index < kDays; ++index) {
        const QString label = index == 0   ? locationText(QStringLiteral("today"))
                              : index == 1 ? locationText(QStringLiteral("yesterday"))
                                           : locationChipDate(index);
        auto *chip = new QToolButton(chips);
        chip->setText(label);
        chip->setObjectName(QStringLiteral("locationDay%1").arg(index));
        chip->setCheckable(true);
        setStyleRole(chip, QStringLiteral("chip"));
        connect(chip, &QToolButton::clicked, this, [this, index] { chooseDay(index); });
        chipRow->addWidget(chip);
        m_chips << chip;
    }
    chipRow->addStretch(1);
    auto *chipScroll = new QScrollArea(content);
    chipScroll->setObjectName(QStringLiteral("locationDays"));
    chipScroll->setWidget(chips);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar under the chips when they do not all fit shows that they
    // scroll; room for it is kept so the page does not jump.
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With a scroll bar 14 thick this gives 48 + 14 = 62, whether the bar is showing or not.
    chipScroll->setFixedHeight(48 + chipScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, chipScroll));
    // The keys walk the chips too: Left and Right move the focus, and the
    // chip with the focus is scrolled into view.
    for (QToolButton *chip : std::as_const(m_chips)) {
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->installEventFilter(this);
    }
    m_chipScroll = chipScroll;
    column->addWidget(chipScroll);

    m_dayContent = new QStackedWidget(content);
    m_dayContent->setObjectName(QStringLiteral("locationDayContent"));
    auto *error = new QWidget(m_dayContent);
    error->setObjectName(QStringLiteral("locationHistoryError"));
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    m_errorText = new QLabel(error); // replaced by the retry view on a failure
    errorLayout->addWidget(m_errorText);
    auto *loading = new QProgressBar(m_dayContent);
    loading->setObjectName(QStringLiteral("locationHistoryLoading"));
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setMaximumHeight(6);
    auto *empty = secondaryLabel(QStringLiteral("locationNoHistory"), m_dayContent);
    empty->setText(locationText(QStringLiteral("noHistory")));
    // The list gets one function that makes a row and one that refreshes it. The cast in the
    // second holds because the first makes nothing but HistoryRow widgets.
    auto *rows = new ModelWidgetList(
        m_model,
        [this](const QModelIndex &index, QWidget *parent) -> QWidget * {
            // The row remembers its key, not its number, because numbers shift when newer
            // positions are added on top. A key that is gone gives a negative row, and the click
            // is ignored.
            const QString key = index.data(LocationHistoryModel::KeyRole).toString();
            auto *row = new HistoryRow(
                [this, key] {
                    const int at = m_model->rowOf(key);
                    if (at >= 0)
                        chooseEntry(m_model->at(at).fix);
                },
                parent);
            row->show(index);
            return row;
        },
        [](QWidget *row, const QModelIndex &index) { static_cast<HistoryRow *>(row)->show(index); }, m_dayContent);
    rows->setObjectName(QStringLiteral("locationHistory"));
    // The order is fixed by apply(), which picks the pages by number: 0 error, 1 loading, 2 no
    // history, 3 rows.
    m_dayContent->addWidget(error);
    m_dayContent->addWidget(loading);
    m_dayContent->addWidget(empty);
    m_dayContent->addWidget(rows);
    column->addWidget(m_dayContent);

    auto *keep = secondaryLabel(QStringLiteral("locationKeep"), content);
    keep->setFont(appFont(TextStyle::caption, theme.body));
    keep->setText(locationText(QStringLiteral("keep")));
    column->addWidget(keep);
    column->addStretch(1);

    QScrollArea *scroll = verticalScrollArea(content, parent);
    scroll->setObjectName(QStringLiteral("locationPanel"));
    return scroll;
}

void LocationScreen::setupContent()
{
    // Builds the widgets once. Two orders matter: the off view is page 0 and the map with its
    // panel page 1, as apply() counts them, and the split holds map, divider and panel as items 0,
    // 1 and 2, as placeLayout() counts them.
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    const ChildDevice device = currentLocationDevice();
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 8, 0);
    auto *top = new ScreenTopBar(this, titleOf(device), body());
    // Looked up by its object name inside the bar; apply() allows for it not being found.
    m_title = top->findChild<QLabel *>(QStringLiteral("topBarTitle"));
    bar->addWidget(top, 1);
    auto *settings = new QToolButton(body());
    settings->setObjectName(QStringLiteral("locationSettings"));
    settings->setText(QStringLiteral("⚙"));
    settings->setToolTip(locationText(QStringLiteral("enabled")));
    connect(settings, &QToolButton::clicked, this, [this] { openSettings(); });
    bar->addWidget(settings);
    m_settingsButton = settings;
    outer->addLayout(bar);

    m_pages = new QStackedWidget(body());
    outer->addWidget(m_pages, 1);
    m_pages->addWidget(buildOffView(m_pages));

    auto *located = new QWidget(m_pages);
    located->setObjectName(QStringLiteral("locationMapAndPanel"));
    m_split = new QBoxLayout(QBoxLayout::LeftToRight, located);
    m_split->setContentsMargins(0, 0, 0, 0);
    m_split->setSpacing(0);
    m_mapArea = new QWidget(located);
    m_mapArea->setObjectName(QStringLiteral("locationMapArea"));
    auto *mapLayout = new QVBoxLayout(m_mapArea);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    // The map view shares m_camera with the screen, so moves asked for by the screen's handlers
    // need no call to the view.
    m_map = new LocationMapView(m_store, true, m_camera, m_mapArea);
    mapLayout->addWidget(m_map);
    // The floating buttons are children of the map area but in no layout, so placeMapButtons() has
    // to position them after each change of size.
    m_centerButton = floatingButton(QStringLiteral("locationCenter"), QStringLiteral("⌖"), locationText(QStringLiteral("locate")), m_mapArea);
    connect(m_centerButton, &QToolButton::clicked, this, [this] { centerOnLatestFix(); });
    m_ownButton = floatingButton(QStringLiteral("locationOwn"), QStringLiteral("◎"), locationText(QStringLiteral("myLocation")), m_mapArea);
    connect(m_ownButton, &QToolButton::clicked, this, [this] { locateOwnPosition(); });
    m_ownBusyIndicator = smallBusyIndicator(QStringLiteral("locationOwn.busy"), m_ownButton);
    // Centred in the 40 by 40 button: 11 from the left and 18 from the top.
    m_ownBusyIndicator->move((40 - 18) / 2, (40 - 4) / 2);
    auto *divider = new QFrame(located);
    divider->setObjectName(QStringLiteral("locationDivider"));
    setStyleRole(divider, QStringLiteral("splitDivider"));
    m_split->addWidget(m_mapArea);
    m_split->addWidget(divider);
    m_panel = buildPanel(located);
    m_split->addWidget(m_panel);
    m_pages->addWidget(located);
    placeLayout();
}

void LocationScreen::placeLayout()
{
    // Resize events can come before setupContent() has made the split.
    if (!m_split)
        return;
    // Places the panel beside the map in a wide window and below it otherwise. It is called again
    // and again, so each branch must also undo the limits and stretches the other one has set.
    const bool wide = isWideWindow(this);
    auto *divider = m_split->itemAt(1)->widget();
    m_split->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
        // The divider is one pixel thick across the split's direction and free along it; both
        // limits are set each time because the direction may have changed.
        divider->setMinimumSize(1, 0);
        divider->setMaximumSize(1, QWIDGETSIZE_MAX);
    } else {
        divider->setMinimumSize(0, 1);
        divider->setMaximumSize(QWIDGETSIZE_MAX, 1);
    }
    if (wide) {
        // A fixed width sets minimum and maximum alike, which is why the other branch resets both.
        // Item 0, the map, takes all the width that is left.
        m_panel->setFixedWidth(kPanelWidth);
        m_panel->setMinimumHeight(0);
        m_split->setStretch(0, 1);
        m_split->setStretch(2, 0);
    } else {
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        // Map and panel share the height 5 to 4: of 900 pixels about 500 go to the map and 400 to
        // the panel.
        m_split->setStretch(0, 5);
        m_split->setStretch(2, 4);
    }
    m_mapArea->setMinimumHeight(0);
    placeMapButtons();
}

void LocationScreen::placeMapButtons()
{
    if (!m_mapArea)
        return;
    // Measured from the right edge: in a map area 600 wide, x is 600 - 12 - 40 = 548. The second
    // button starts at 12 + 40 + 8 = 60, which leaves a gap of 8 under the first.
    const int x = m_mapArea->width() - 12 - 40;
    m_centerButton->move(x, 12);
    m_ownButton->move(x, 12 + 40 + 8);
    // The map view fills the same area, so the buttons must be raised to lie over it.
    m_centerButton->raise();
    m_ownButton->raise();
}

bool LocationScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *chip = qobject_cast<QToolButton *>(watched);
    // -1 for anything that is not a day chip; such events go straight to the base class.
    const int index = chip ? int(m_chips.indexOf(chip)) : -1;
    if (index >= 0 && event->type() == QEvent::FocusIn && m_chipScroll) {
        // The event is not consumed, so the chip still handles its own focus change.
        m_chipScroll->ensureWidgetVisible(chip, 8, 0);
    } else if (index >= 0 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool rtl = chip->layoutDirection() == Qt::RightToLeft;
        // Right means the next chip, or the previous one in a right-to-left layout: there, Right
        // on chip 3 goes to chip 2. Other keys give 0 and pass on.
        const int step = key == Qt::Key_Right ? (rtl ? -1 : 1) : key == Qt::Key_Left ? (rtl ? 1 : -1) : 0;
        if (step != 0) {
            const int next = index + step;
            if (next >= 0 && next < m_chips.size())
                m_chips.at(next)->setFocus(Qt::TabFocusReason);
            // Left and Right are consumed at the ends too, so the focus stays on the first or last
            // chip. Only the focus moves; the day changes when a chip is clicked.
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void LocationScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    placeLayout();
    // The map area may get its new width only when the split is laid out after this event, so the
    // buttons are placed once more from the event loop.
    QTimer::singleShot(0, this, [this] { placeMapButtons(); });
}

void LocationScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // The call in setupContent() may have come before the screen had its window and size, so the
    // layout is chosen again once the show event is over.
    QTimer::singleShot(0, this, [this] {
        placeLayout();
    });
}

void LocationScreen::apply()
{
    // Writes the whole state to the widgets and may be called at any time and repeatedly. It
    // changes none of the state members that describe the day, the history or the searches.
    if (!m_pages)
        return;
    const ChildDevice device = currentLocationDevice();
    // The guard is tested first, since canEdit() is given the store by reference. Without a store
    // nothing can be edited.
    const bool editable = m_storeGuard && canEdit(m_store, &device);
    const std::optional<LocationFix> fix = newestFix();
    m_settingsButton->setVisible(editable);
    m_turnOn->setVisible(editable);
    m_pages->setCurrentIndex(device.policy.locationEnabled ? 1 : 0);

    // The map.
    LocationMapContent content;
    if (fix)
        content.newest << LocationMapContent::Located{device, *fix};
    // A history still loading is passed on as an empty list, so the map drops the earlier day's
    // positions.
    content.history = m_history.value_or(QList<LocationFix>());
    content.selected = m_selectedFix;
    content.ownPosition = m_ownPosition;
    m_map->setContent(content);
    if (m_title)
        m_title->setText(titleOf(device));
    m_ownButton->setEnabled(!m_ownBusy);
    // While a search runs the glyph makes way for the indicator lying on the button; afterwards a
    // filled glyph tells that the own position is known.
    m_ownButton->setText(m_ownBusy ? QString() : m_ownPosition ? QStringLiteral("◉") : QStringLiteral("◎"));
    m_ownBusyIndicator->setVisible(m_ownBusy);

    // The panel: header and status.
    const QImage icon = devicePlatformIcon(device.platform, 20, currentTheme().brand);
    m_headerIcon->setPixmap(QPixmap::fromImage(icon));
    m_headerName->setFullText(device.name);
    if (!fix) {
        // Computers get a text of their own when no position is known.
        const bool computer = device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos;
        m_status->setText(locationText(computer ? QStringLiteral("nonePc") : QStringLiteral("none")));
        setStyleRole(m_status, QStringLiteral("secondary"));
    } else {
        const ScreenTextLookup texts = [](const QString &key, const PlaceholderValues &values) { return locationText(key, values); };
        // The age counts from the end of the stay, not its start: for a stay from 08:00 to 09:30,
        // read at 09:35, it is 5 minutes.
        m_status->setText(locationText(QStringLiteral("updated"), {{QStringLiteral("ago"), formatTimeAgo(fix->until, texts)}}));
        setStyleRole(m_status, QString());
        m_detail->setText(locationDetailLine(*fix));
    }
    m_detail->setVisible(bool(fix));
    m_fromMe->setVisible(fix && m_ownPosition);
    if (fix && m_ownPosition)
        m_fromMe->setText(fromMeText(*m_ownPosition, *fix));

    // The buttons.
    m_locateButton->setText(locationText(m_locating ? QStringLiteral("locating") : QStringLiteral("locate")));
    m_locateButton->setEnabled(!m_locating);
    m_locateBusy->setVisible(m_locating);
    // Once the own position is known this button goes; the floating one stays for searching again.
    m_myLocationButton->setVisible(!m_ownPosition);
    m_myLocationButton->setEnabled(!m_ownBusy);
    m_directionsButton->setVisible(bool(fix));
    const bool entry = m_selectedFix || fix;
    m_shareButton->setVisible(entry);
    m_copyButton->setVisible(entry);

    // The days and the day's content.
    for (int index = 0; index < m_chips.size(); ++index)
        m_chips.at(index)->setChecked(index == m_dayOffset);
    // The first case that holds wins: a failure, then a history not yet loaded, then an empty one,
    // then the rows.
    if (m_historyError) {
        auto *page = m_dayContent->widget(0);
        const QString text = userText(*m_historyError);
        auto *old = page->findChild<RetryMessage *>();
        // apply() runs on each change of the store, so the message is rebuilt only when its text
        // differs, and otherwise stays as it is. The text shown is kept as a property for this
        // comparison.
        if (!old || old->property("shownText").toString() != text) {
            delete old;
            // The placeholder goes with the first failure; the null pointer keeps later ones from
            // deleting it again.
            if (m_errorText) {
                delete m_errorText;
                m_errorText = nullptr;
            }
            auto *retry = new RetryMessage(text, [this] { loadLocationHistory(); }, page);
            retry->setProperty("shownText", text);
            page->layout()->addWidget(retry);
        }
        m_dayContent->setCurrentIndex(0);
    } else if (!m_history) {
        m_dayContent->setCurrentIndex(1);
    } else if (m_history->isEmpty()) {
        m_dayContent->setCurrentIndex(2);
    } else {
        m_dayContent->setCurrentIndex(3);
    }
    // The model is filled whichever page is up, so a history dropped for a new load also empties
    // the rows.
    m_model->setHistory(m_history.value_or(QList<LocationFix>()), m_selectedFix);
}

void registerLocationScreen(LocationScreenTimings timings, OwnPosition *own)
{
    // The opener keeps copies of the timings and of the plain `own` pointer, so a given object
    // must outlive the opener and its screens; null makes each screen use the application's own
    // one.
    setLocationScreenOpener([timings, own](SignedInSession &session, const ChildDevice &device, QWidget *context) {
        Navigator *navigator = Navigator::of(context);
        // The navigator around the context goes first, then the root one; with neither, no screen
        // is made.
        if (!navigator)
            navigator = rootNavigator();
        if (navigator)
            navigator->push(new LocationScreen(session, device, timings, own));
    });
}
