#include "app/rules/rule_editors.h"

#include "app/kit/rule_editor_openers.h"
#include "app/rules/app_rules_screen.h"
#include "app/rules/ios_controls_screen.h"
#include "app/rules/schedules_screen.h"
#include "app/rules/slot_editor_hook.h"
#include "app/rules/time_slot_editor_screen.h"
#include "app/rules/web_filter_screen.h"

void registerRuleEditors()
{
    // The pages open the one time-slot editor for a site's limit and times.
    setSlotEditorOpener([](QWidget *context, const SlotEditorRequest &request)
                            -> QCoro::Task<std::optional<SlotEditorResult>> {
        QCoro::Task<std::optional<TimeSlotEditorResult>> editing =
            editTimeSlots(context, request.name, request.note, request.limit, request.slots);
        const std::optional<TimeSlotEditorResult> result = co_await std::move(editing);
        if (!result)
            co_return std::nullopt;
        co_return SlotEditorResult{result->limit, result->slots};
    });
    setRuleEditorFactory(QStringLiteral("webFilter"), [](SignedInSession &session, const ChildDevice &device) -> Screen * {
        return new WebFilterScreen(session, device);
    });
    // iPhones and iPads have their app groups instead.
    setRuleEditorFactory(QStringLiteral("appRules"), [](SignedInSession &session, const ChildDevice &device) -> Screen * {
        if (device.platform == DevicePlatform::ios)
            return new IosControlsScreen(session, device.id);
        return new AppRulesScreen(session, device);
    });
    setRuleEditorFactory(QStringLiteral("schedules"), [](SignedInSession &session, const ChildDevice &device) -> Screen * {
        return new SchedulesScreen(session, device);
    });
}
