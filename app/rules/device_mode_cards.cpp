#include "app/rules/device_mode_cards.h"

#include "app/kit/action_tile.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/quick_block_rows.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/live_session_text.h"
#include "app/service/device_locks.h"
#include "app/service/family_store.h"
#include "app/service/quick_block_state.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

QDateTime DeviceModeCards::morningAfter(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    QDateTime morning(local.date(), QTime(6, 30), Qt::LocalTime);
    if (morning <= local)
        morning = morning.addDays(1);
    return morning;
}

DeviceModeCards::DeviceModeCards(SignedInSession &session, QString deviceId, RulesClock clock, QWidget *parent)
    : Component(parent), m_session(session), m_deviceId(std::move(deviceId)), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("modeCards"));
}

void DeviceModeCards::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    const ChildDevice *held = m_session.store().state().device(m_deviceId);
    if (!held)
        return;
    const ChildDevice device = *held;
    const S &s = currentCatalogue();
    const QDateTime now = m_clock();

    auto *strip = new ActionTileRow(QStringLiteral("modeCards.scroll"), body());
    outer->addWidget(strip);

    SignedInSession *session = &m_session;
    QPointer<DeviceModeCards> self(this);
    auto add = [&](const QString &name, const QString &icon, const char *tone, const QString &title,
                   const QString &subtitle, std::function<void()> tap) {
        auto *tile = new ActionTile(name, icon, QString::fromLatin1(tone), title, subtitle, strip);
        connect(tile, &ActionTile::clicked, this, std::move(tap));
        strip->addTile(tile);
    };
    // A tap acts on the device as the store holds it then (another
    // parent's change may have come since the strip was built), at the time
    // of the tap.
    const QString id = device.id;
    const RulesClock clock = m_clock;
    using Until = std::function<std::optional<QDateTime>(const QDateTime &now)>;
    auto lockUntil = [session, self, id, clock](Until until) {
        return [session, self, id, clock, until] {
            const ChildDevice *current = session->store().state().device(id);
            if (self && current)
                startShown(self, lockDeviceUntil(*session, *current, until(clock())));
        };
    };

    if (device.policy.lockedUntil && now < *device.policy.lockedUntil)
        add(QStringLiteral("mode.lockedUntil"), QStringLiteral("🔒"), "orange", s.deviceLockedUntil(formatClockTime(*device.policy.lockedUntil)),
            s.deviceTapToUnlockNow(), lockUntil([](const QDateTime &) { return std::nullopt; }));
    const QuickBlockState state = computeQuickBlockState(device, now);
    if (isAnythingBlockedNow(state)) {
        add(QStringLiteral("mode.study"), QStringLiteral("⛔"), "orange", quickBlockNowLine(state), liveSessionText(QStringLiteral("qb.modeOnSub")),
            [session, self, id] {
                if (DeviceScreenOpener open = deviceScreen(deviceRuleScreens::quickBlockSheet); open && self)
                    open(*session, id, self);
            });
    } else if (supportsQuickBlock(device)) {
        add(QStringLiteral("mode.study"), QStringLiteral("📚"), "accent", liveSessionText(QStringLiteral("qb.mode1h")),
            liveSessionText(QStringLiteral("qb.mode1hSub")), [session, self, id, clock] {
                const ChildDevice *current = session->store().state().device(id);
                const QDateTime at = clock();
                if (self && current)
                    startShown(self, applyQuickBlock(*session, *current, true, true, at.addSecs(3600), at));
            });
    }
    const QDateTime hour = now.addSecs(3600);
    add(QStringLiteral("mode.hour"), QStringLiteral("👁"), "teal", s.quickModeEyeBreak(), s.quickModeLockUnlocksAt(formatClockTime(hour)),
        lockUntil([](const QDateTime &at) { return at.addSecs(3600); }));
    add(QStringLiteral("mode.morning"), QStringLiteral("🌙"), "purple", s.quickModeLockUntilMorning(), s.quickModeUnlocksAt0630(),
        lockUntil([](const QDateTime &at) { return morningAfter(at); }));
    add(QStringLiteral("mode.meal"), QStringLiteral("🍽"), "amber", s.quickModeMealtime(), s.quickModeFamilyMealHint(),
        lockUntil([](const QDateTime &at) { return at.addSecs(45 * 60); }));
}
