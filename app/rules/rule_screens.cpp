#include "app/rules/rule_screens.h"

#include "app/kit/device_rule_screens.h"
#include "app/kit/shown_task.h"
#include "app/kit/navigation_kit.h"
#include "app/rules/device_language_dialog.h"
#include "app/rules/device_mode_cards.h"
#include "app/rules/ios_controls_screen.h"
#include "app/rules/quick_block_sheet.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QPointer>

void registerRuleScreens(RulesClock clock)
{
    setDeviceCard(deviceRuleScreens::modeCards, [clock](SignedInSession &session, const QString &deviceId, QWidget *parent) {
        return new DeviceModeCards(session, deviceId, clock, parent);
    });
    setDeviceScreen(deviceRuleScreens::iosControls, [](SignedInSession &session, const QString &deviceId, QWidget *context) {
        if (context)
            openAdaptiveScreen(new IosControlsScreen(session, deviceId), context);
    });
    setDeviceScreen(deviceRuleScreens::deviceLanguage, [](SignedInSession &session, const QString &deviceId, QWidget *context) {
        if (context)
            startShown(context, pickDeviceLanguage(QPointer<QWidget>(context), session, deviceId));
    });
    setDeviceScreen(deviceRuleScreens::quickBlockSheet, [clock](SignedInSession &session, const QString &deviceId, QWidget *context) {
        const ChildDevice *held = session.store().state().device(deviceId);
        if (held && context)
            startShown(context, showQuickBlockSheet(QPointer<QWidget>(context), session, *held, clock));
    });
}
