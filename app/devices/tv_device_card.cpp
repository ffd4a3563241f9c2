/*
 * Builds the panel of one linked TV from the family store and sends the parent's actions back to
 * the service. The card keeps just the device id and looks the TV up afresh on each build; a
 * relevant store change schedules the next build. Buttons do not touch the shown state: power goes
 * out as a command and the lock as a changed policy, and the card follows once the store reports
 * something new. Click handlers run long after the build, so they carry copies of the data they
 * need instead of pointers into the store.
 */
#include "app/devices/tv_device_card.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/devices/smart_tv_requests.h"
#include "app/devices/tv_guide_screen.h"
#include "app/devices/tv_link_screen.h"
#include "app/devices/tv_screen_text.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/devices/weekly_limits.h"
#include "app/kit/rule_editor_openers.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/kit/shown_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TvDeviceCard::TvDeviceCard(SignedInSession &session, QString deviceId, QWidget *parent)
    : Component(parent)
    , m_session(session)
    , m_store(session.store())
    , m_storeGuard(&session.store())
    , m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("tvDeviceCard"));
    // Built again only for a change of what it shows: this TV, the link
    // flags and codes, the member's rights or the shown ages.
    m_observer = connect(&m_store, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        // A change that concerns another device alone does not pass this test, so the card is not
        // rebuilt for it.
        if (what.tv || what.pairing || what.family || what.deviceList || what.clock || what.devices.contains(m_deviceId))
            scheduleRebuild();
    });
}

TvDeviceCard::~TvDeviceCard()
{
    // If the store was destroyed first, its connections went with it and there is nothing left to
    // undo.
    if (m_storeGuard)
        QObject::disconnect(m_observer);
}

void TvDeviceCard::sendPower(bool on)
{
    startShown(this, sendTvPower(m_session.api().devices, m_deviceId, on));
}

void TvDeviceCard::toggleLock(const DevicePolicy &policy, bool lockedByParent)
{
    // The new policy is derived from the one the card was built with, as is the lock state; both
    // come from the same build, so the toggle matches the label the user clicked.
    startShown(this, putDevicePolicy(m_session, m_deviceId, lockTogglePolicy(policy, lockedByParent)));
}

void TvDeviceCard::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    // This points into the store's list and is meant for this build alone; handlers must not
    // capture it.
    const ChildDevice *tv = nullptr;
    for (const ChildDevice &d : m_store.state().devices) {
        if (d.id == m_deviceId)
            tv = &d;
    }
    // A device that is no longer in the store leaves the card empty.
    if (!tv)
        return;
    const DeviceStatus &status = tv->status;
    const QString power = status.power.value_or(QStringLiteral("unknown"));
    const bool parentLock = isLockedByParent(tv->policy, QDateTime::currentDateTime());
    // A lost account link outranks the TV's own error: a TV reporting something else still shows
    // "stAuth" while tvLost is set, and so gets the re-link button.
    const std::optional<QString> linkError = m_store.state().tvLost ? std::optional<QString>(QStringLiteral("stAuth")) : status.error;
    const QString secondary = QStringLiteral("secondary");

    if (linkError) {
        auto *error = new QLabel(QStringLiteral("⚠  ") + tvScreenText(QStringLiteral("err.") + *linkError), body());
        error->setObjectName(QStringLiteral("tvLinkErrorCard"));
        error->setWordWrap(true);
        setStyleRole(error, QStringLiteral("errorBox"));
        outer->addWidget(error);
        // Linking again is offered for the authorisation error alone, and to members who may edit;
        // other errors show just their text.
        if (*linkError == u"stAuth" && canEdit(m_store)) {
            QPushButton *relink = textButton(tvScreenText(QStringLiteral("relink")), QStringLiteral("tvRelinkButton"), body());
            // Copied now, since the store may have replaced the device by the time of the click.
            // The link screen receives the TV's current child name and policy.
            const QString child = tv->childName;
            const DevicePolicy policy = tv->policy;
            connect(relink, &QPushButton::clicked, this, [this, child, policy] {
                // openInBrowser is read at the click and not during the build, so the owner may
                // set it after constructing the card.
                openAdaptiveScreen(new TvLinkScreen(m_session, child, policy, openInBrowser), this);
            });
            outer->addWidget(relink, 0, Qt::AlignLeft);
        }
        outer->addSpacing(12);
    }
    auto *card = new QFrame(body());
    card->setFrameShape(QFrame::StyledPanel);
    auto *c = new QVBoxLayout(card);
    c->setContentsMargins(16, 16, 16, 16);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(QStringLiteral("📺"), card);
    icon->setFont(appFont(TextStyle::tileGlyph, icon->font()));
    setStyleRole(icon, power == u"on" ? QStringLiteral("green") : secondary);
    head->addWidget(icon);
    auto *names = new QVBoxLayout;
    // Names from outside read from the line's leading edge in either direction.
    auto *name = new QLabel(tv->name, card);
    name->setFont(theme.heading3);
    name->setAlignment(leadingTextAlignment());
    names->addWidget(name);
    QString sub = tvScreenText(QStringLiteral("samsung"));
    if (status.model)
        sub += QStringLiteral(" · ") + *status.model;
    auto *subLabel = new QLabel(sub, card);
    subLabel->setAlignment(leadingTextAlignment());
    setStyleRole(subLabel, secondary);
    names->addWidget(subLabel);
    head->addLayout(names, 1);
    // A power value other than "on" or "off" is shown as unknown, so no text is looked up under a
    // key made from an unexpected status.
    auto *chip = new QLabel(QStringLiteral("⏻ ") + tvScreenText(power == u"on" || power == u"off" ? power : QStringLiteral("unknown")), card);
    chip->setObjectName(QStringLiteral("tvPowerChip"));
    setStyleRole(chip, QStringLiteral("powerChip"));
    head->addWidget(chip);
    c->addLayout(head);
    c->addSpacing(12);
    // The test is for presence and not for zero: 0 minutes left is still shown as remaining time,
    // while a missing value reads as no limit.
    const QString left = status.remainingMin
                             ? tvScreenText(QStringLiteral("remaining"), {{QStringLiteral("time"), formatShortDuration(*status.remainingMin)}})
                             : tvScreenText(QStringLiteral("noLimit"));
    auto *time = new QLabel(tvScreenText(QStringLiteral("watchedToday"), {{QStringLiteral("time"), formatShortDuration(status.todayMin.value_or(0))}})
                                + QStringLiteral(" · ") + left,
                            card);
    time->setObjectName(QStringLiteral("tvTimeLine"));
    c->addWidget(time);
    const QString reason = status.lockReason.value_or(QString());
    // These are the reasons the line is shown for; with another reason, or none, it is left out.
    if (reason == u"parent" || reason == u"schedule" || reason == u"dailyLimit") {
        c->addSpacing(8);
        auto *lock = new QLabel(QStringLiteral("🔒 ") + tvScreenText(QStringLiteral("locked.") + reason), card);
        lock->setObjectName(QStringLiteral("tvLockLine"));
        lock->setWordWrap(true);
        c->addWidget(lock);
    }
    if (status.lastAutoOffAt) {
        c->addSpacing(4);
        auto *off = new QLabel(tvScreenText(QStringLiteral("autoOff"), {{QStringLiteral("time"), formatClockTime(status.lastAutoOffAt->toLocalTime())}}), card);
        setStyleRole(off, secondary);
        c->addWidget(off);
    }
    // Without edit rights the buttons are not built at all, whereas the rule cards further down
    // are built for everybody and checked on the tap.
    if (canEdit(m_store)) {
        c->addSpacing(16);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // An unknown power state counts as not off, so the button then offers to turn the TV off.
        const bool off = power == u"off";
        const QString powerLabel = QStringLiteral("⏻  ") + tvScreenText(off ? QStringLiteral("turnOn") : QStringLiteral("turnOff"));
        QPushButton *powerButton = off ? textButton(powerLabel, QStringLiteral("tvPowerButton"), card)
                                       : filledButton(powerLabel, QStringLiteral("tvPowerButton"), card);
        // Turning on is barred while the TV is locked, turning off is not: off and locked disables
        // the button, on and locked leaves it usable.
        powerButton->setEnabled(!off || !status.locked);
        // The flag doubles as the wanted state: a TV shown as off gets sendPower(true), one shown
        // as on gets sendPower(false).
        connect(powerButton, &QPushButton::clicked, this, [this, off] { sendPower(off); });
        row->addWidget(powerButton);
        QPushButton *lockButton = textButton(tvScreenText(parentLock ? QStringLiteral("unlock") : QStringLiteral("lockNow")),
                                             QStringLiteral("tvLockButton"), card);
        // The handler needs its own copy, because the TV it came from may have been replaced in
        // the store before the click.
        const DevicePolicy policy = tv->policy;
        connect(lockButton, &QPushButton::clicked, this, [this, policy, parentLock] { toggleLock(policy, parentLock); });
        row->addWidget(lockButton);
        row->addStretch();
        c->addLayout(row);
        if (off) {
            c->addSpacing(6);
            auto *note = new QLabel(tvScreenText(QStringLiteral("turnOnNote")), card);
            note->setObjectName(QStringLiteral("tvTurnOnNote"));
            note->setWordWrap(true);
            note->setFont(theme.small);
            c->addWidget(note);
        }
    }
    outer->addWidget(card);

    // The TV's limits: the daily limit and the schedules, as on a
    // dashboard; a member who may not edit is told so on a tap.
    const S &s = currentCatalogue();
    const DevicePolicy &policy = tv->policy;
    outer->addSpacing(16);
    outer->addWidget(new SectionHeader(s.rulesTitle(), body()));
    // Either kind of limit switches the card on: a daily figure, or a weekly table with at least
    // one entry.
    const bool limitOn = policy.dailyLimitMin.has_value() || !policy.weeklyLimitsMin.isEmpty();
    auto *limit = new RuleCard(QStringLiteral("tvRule.screenTime"), QStringLiteral("⏳"), QStringLiteral("accent"), s.rulesScreenTime(),
                               screenTimeSummary(policy, QDateTime::currentDateTime()), limitOn, body());
    // A local pointer lets the inner lambdas below carry the session without capturing the card.
    SignedInSession *session = &m_session;
    connect(limit, &RuleCard::tapped, this, [this, session] {
        // The editor is made from the device passed in at the tap, not from the one found during
        // this build, so it does not depend on a stale pointer.
        openDeviceScreenIfAllowed(m_store, m_deviceId, this,
                                  [session](const ChildDevice &d) { return new WeeklyLimitEditor(*session, d); });
    });
    int enabledSchedules = 0;
    // A bool adds 0 or 1, so two enabled rules out of three give 2. Disabled schedules alone leave
    // the count at 0 and the card shown as off.
    for (const Schedule &rule : policy.schedules)
        enabledSchedules += rule.enabled;
    auto *schedules = new RuleCard(QStringLiteral("tvRule.schedules"), QStringLiteral("🗓"), QStringLiteral("orange"), s.scheduleTitle(),
                                   s.schedulesOnCount(enabledSchedules), enabledSchedules > 0, body());
    connect(schedules, &RuleCard::tapped, this, [this, session] {
        // The factory is looked up at the tap, so an editor registered after this build is still
        // found; until then a tap does nothing.
        const RuleEditorFactory make = ruleEditorFactory(QStringLiteral("schedules"));
        if (!make)
            return;
        openDeviceScreenIfAllowed(m_store, m_deviceId, this,
                                  [session, make](const ChildDevice &d) { return make(*session, d); });
    });
    outer->addWidget(new ActionTileGrid({limit, schedules}, body()));

    // Apps on the TV are locked with the TV's own app lock: the guide.
    outer->addSpacing(16);
    outer->addWidget(new SectionHeader(tvScreenText(QStringLiteral("appsTitle")), body()));
    auto *apps = new QFrame(body());
    apps->setFrameShape(QFrame::StyledPanel);
    auto *a = new QVBoxLayout(apps);
    a->setContentsMargins(16, 16, 16, 16);
    auto *appsBody = new QLabel(tvScreenText(QStringLiteral("appsBody")), apps);
    appsBody->setWordWrap(true);
    a->addWidget(appsBody);
    QPushButton *guide = textButton(tvScreenText(QStringLiteral("guide")), QStringLiteral("tvGuideButton"), apps);
    // The guide opens on the Samsung texts; its own buttons can switch to the other maker.
    connect(guide, &QPushButton::clicked, this, [this] { openAdaptiveScreen(new TvGuideScreen(QStringLiteral("samsung")), this); });
    a->addWidget(guide, 0, Qt::AlignLeft);
    outer->addWidget(apps);
}
