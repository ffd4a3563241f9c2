/*
 * Shows the last known place of one device and follows the store as it changes. setupContent()
 * builds the state that applies (device gone, location off, no place yet, or a place with map and
 * buttons) and notes in m_shownDevice what it was built from. follow() compares the present state
 * with that note and either builds again or just sets the texts in place. locate() marks the card
 * busy around a request supplied from outside, with a running number that tells an outdated
 * request from the current one.
 */
#include "app/devices/location_card.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_widgets.h"
#include "app/kit/location_actions.h"
#include "app/kit/location_map_view.h"
#include "app/kit/location_text.h"
#include "app/kit/wrapped_label.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/kit/shown_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/formatting.h"
#include "app/kit/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The still map of the card under a tap area that opens the location
// screen; the map itself takes no gesture.
class MapPreview : public QWidget
{
public:
    MapPreview(FamilyStore &store, const ChildDevice &device, const LocationFix &fix, std::function<void()> open, QWidget *parent)
        : QWidget(parent)
        , m_open(std::move(open))
    {
        setObjectName(QStringLiteral("locationPreview"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(160);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *map = new LocationMapView(store, false, nullptr, this);
        map->setObjectName(QStringLiteral("locationPreviewMap"));
        LocationMapContent content;
        content.newest << LocationMapContent::Located{device, fix};
        map->setContent(content);
        layout->addWidget(map);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Counts only when released inside the area, so dragging off the map before letting go
        // cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_open)
            m_open();
    }

private:
    std::function<void()> m_open;
};

} // namespace

// The store is held twice: the reference for use, and the guard to tell whether the store is still
// alive, which a reference cannot do.
LocationCard::LocationCard(SignedInSession &session, QString deviceId, QWidget *parent)
    : Component(parent)
    , m_session(session)
    , m_store(session.store())
    , m_storeGuard(&session.store())
    , m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("locationCard"));
    // Built again only for a change of what it shows: this device, its
    // place, the member's rights or the age of the fix.
    // Built again only for a change of what it shows; otherwise only the
    // age of the fix is set again, in place.
    m_observer = connect(&m_store, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        // A change that concerns only another device stops here. Places and clock changes pass
        // whichever device they came from, and follow() then finds out whether anything differs
        // for this one.
        if (!(what.locations || what.family || what.deviceList || what.clock || what.devices.contains(m_deviceId)))
            return;
        follow(false);
    });
}

// Points the same card at another device, keeping its widgets where what they were built from is
// equal.
void LocationCard::setDevice(const QString &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    // A locate request of the device shown before no longer shows.
    if (m_locating) {
        m_locating = false;
        // Makes the running request outdated: if it was number 3, the count is now 4, and its end
        // no longer touches the card.
        ++m_locates;
        // Forgets what was built, because two devices without a place can compare equal and the
        // busy button would then stay.
        m_shownDevice = {};
    }
    // At once, like the card of a newly shown device.
    follow(true);
}

void LocationCard::follow(bool now)
{
    // Before the first build there is nothing to update; setupContent() will read the state of
    // that moment.
    if (!isBuilt())
        return;
    if (shownDevice() != m_shownDevice) {
        if (now)
            rebuild();
        else
            scheduleRebuild();
        return;
    }
    // Nothing that shapes the card has changed, so the widgets stay and only their texts are set.
    // Each call does nothing if its label was not built.
    showAge();
    showNone();
}

LocationCard::~LocationCard()
{
    if (m_storeGuard)
        QObject::disconnect(m_observer);
}

void LocationCard::locate()
{
    // A second request while one is running is ignored, as is a call when no locateNow was given.
    if (m_locating || !locateNow)
        return;
    m_locating = true;
    const int locate = ++m_locates;
    // Rebuilt before the request starts, so the button is disabled and shows the busy text from
    // the first moment.
    rebuild();
    QPointer<LocationCard> self(this);
    // The lambda captures nothing and takes all it needs as parameters. Those live as long as the
    // coroutine, while captures would go with the lambda object when locate() returns.
    auto run = [](QPointer<LocationCard> self, int locate, QCoro::Task<> request) -> QCoro::Task<> {
        try {
            co_await std::move(request);
        } catch (...) {
        }
        // The card may have been destroyed or moved to another device during the wait; only the
        // request that still holds the latest number may reset it.
        if (self && self->m_locates == locate) {
            self->m_locating = false;
            self->rebuild();
        }
    };
    startDetached(run(self, locate, locateNow()));
}

// Picks the wording for a computer or a mobile device. It is also called without a rebuild,
// because the platform is left out of the comparison while there is no place.
void LocationCard::showNone()
{
    const ChildDevice *device = m_storeGuard ? m_store.state().device(m_deviceId) : nullptr;
    if (!m_none || !device)
        return;
    const bool computer = device->platform == DevicePlatform::windows || device->platform == DevicePlatform::macos;
    const QString text = QStringLiteral("⌖  ") + locationText(computer ? QStringLiteral("nonePc") : QStringLiteral("none"));
    if (m_none->text() != text)
        m_none->setText(text);
}

void LocationCard::turnOn(const ChildDevice &device)
{
    // The whole policy is sent, so it starts as a copy and the other rules stay as they were. The
    // card changes once the store holds the new value, which shownDevice() then reports.
    DevicePolicy policy = device.policy;
    policy.locationEnabled = true;
    startShown(this, putDevicePolicy(m_session, device.id, policy));
}

void LocationCard::showAge()
{
    if (!m_updated || !m_storeGuard)
        return;
    const auto fix = m_store.state().deviceLocations.constFind(m_deviceId);
    if (fix == m_store.state().deviceLocations.constEnd())
        return;
    const ScreenTextLookup texts = [](const QString &key, const PlaceholderValues &values) { return locationText(key, values); };
    // The age counts from the end of the fix, its until moment.
    m_updated->setText(locationText(QStringLiteral("updated"), {{QStringLiteral("ago"), formatTimeAgo(fix->until, texts)}}));
}

LocationCard::ShownDevice LocationCard::shownDevice() const
{
    const ChildDevice *device = m_store.state().device(m_deviceId);
    if (!device)
        return {};
    std::optional<LocationFix> fix;
    if (const auto found = m_store.state().deviceLocations.constFind(m_deviceId); found != m_store.state().deviceLocations.constEnd())
        fix = *found;
    // Without a place the card draws neither name nor platform, so they are left blank here and a
    // rename causes no rebuild. With one they matter to the map and to sharing, and are compared.
    if (!fix)
        return {true, device->policy.locationEnabled, -1, QString(), QString(), fix, canEdit(m_store)};
    return {true, device->policy.locationEnabled, int(device->platform), device->name, device->childName, fix, canEdit(m_store)};
}

void LocationCard::setupContent()
{
    // Noted before any of the early returns, so follow() has the right state to compare with
    // whichever form the card takes.
    m_shownDevice = shownDevice();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    const ChildDevice *device = nullptr;
    for (const ChildDevice &d : m_store.state().devices) {
        if (d.id == m_deviceId)
            device = &d;
    }
    // A device no longer in the list leaves the card empty.
    if (!device)
        return;
    auto *card = new QFrame(body());
    card->setProperty("kind", "card");
    card->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);

    // Switched off, the card shows just this row, even if the store still holds an older place.
    if (!device->policy.locationEnabled) {
        auto *row = new QHBoxLayout;
        auto *off = new WrappedLabel(QStringLiteral("⌖  ") + locationText(QStringLiteral("off")), card);
        off->setObjectName(QStringLiteral("locationOff"));
        row->addWidget(off, 1);
        if (canEdit(m_store)) {
            QPushButton *on = textButton(locationText(QStringLiteral("turnOn")), QStringLiteral("locationTurnOn"), card);
            connect(on, &QPushButton::clicked, this, [this] {
                // Looked up again at the click: the policy may have changed since the build, and
                // the pointer from then may no longer be valid.
                if (const ChildDevice *current = m_store.state().device(m_deviceId))
                    turnOn(*current);
            });
            row->addWidget(on);
        }
        column->addLayout(row);
        return;
    }
    const auto fix = m_store.state().deviceLocations.constFind(m_deviceId);
    const bool hasFix = fix != m_store.state().deviceLocations.constEnd();
    if (!hasFix) {
        auto *none = new WrappedLabel(card);
        none->setObjectName(QStringLiteral("locationNone"));
        // Set before showNone(), which writes its text through this member. The same order holds
        // for m_updated and showAge() below.
        m_none = none;
        showNone();
        column->addWidget(none);
    } else {
        column->addWidget(new MapPreview(m_store, *device, *fix, [this] {
            // Read at the tap and not at the build, so a handler that is set or cleared later is
            // respected.
            if (openMap)
                openMap();
        }, card));
        column->addSpacing(8);
        auto *updated = new TextLabel(card);
        updated->setObjectName(QStringLiteral("locationUpdated"));
        updated->setFont(appFont(TextStyle::strong, theme.body));
        m_updated = updated;
        showAge();
        column->addWidget(updated);
        column->addSpacing(2);
        auto *detail = new TextLabel(locationDetailLine(*fix), card);
        detail->setObjectName(QStringLiteral("locationDetail"));
        setStyleRole(detail, QStringLiteral("secondary"));
        column->addWidget(detail);
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Locating and the map belong to the location screens: their buttons
    // stand only where those are given.
    if (locateNow) {
        QPushButton *locateButton = textButton(locationText(m_locating ? QStringLiteral("locating") : QStringLiteral("locate")),
                                               QStringLiteral("locationLocate"), card);
        locateButton->setEnabled(!m_locating);
        connect(locateButton, &QPushButton::clicked, this, [this] { locate(); });
        buttons->addWidget(locateButton);
    }
    if (openMap) {
        QPushButton *map = textButton(locationText(QStringLiteral("openMap")), QStringLiteral("locationOpenMap"), card);
        connect(map, &QPushButton::clicked, this, [this] {
            if (openMap)
                openMap();
        });
        buttons->addWidget(map);
    }
    if (hasFix) {
        // The place and the device are copied for the handlers, since the store can change its
        // lists before a button is clicked.
        const LocationFix position = *fix;
        QPushButton *share = textButton(locationText(QStringLiteral("share")), QStringLiteral("locationShare"), card);
        const ChildDevice shown = *device;
        connect(share, &QPushButton::clicked, this, [this, shown, position] { shareChildLocation(this, shown, position); });
        buttons->addWidget(share);
        QPushButton *copy = textButton(locationText(QStringLiteral("copyLink")), QStringLiteral("locationCopyLink"), card);
        connect(copy, &QPushButton::clicked, this, [this, position] { copyLocationText(this, locationMapLink(position)); });
        buttons->addWidget(copy);
    }
    // No row at all when there is no button to show.
    if (buttons->count() == 0) {
        // Not yet added to the column, so the layout has no owner and must be deleted by hand.
        delete buttons;
        return;
    }
    column->addSpacing(12);
    // Added after the check for an empty row, because a stretch counts as an item too.
    buttons->addStretch();
    column->addLayout(buttons);
}
