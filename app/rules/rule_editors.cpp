#include "app/rules/rule_editors.h"

#include "app/kit/rule_editor_openers.h"
#include "app/rules/schedules_screen.h"
#include "app/rules/web_filter_screen.h"

void registerRuleEditors()
{
    setRuleEditorFactory(QStringLiteral("webFilter"), [](SignedInSession &session, const ChildDevice &device) -> Screen * {
        return new WebFilterScreen(session, device);
    });
    setRuleEditorFactory(QStringLiteral("schedules"), [](SignedInSession &session, const ChildDevice &device) -> Screen * {
        return new SchedulesScreen(session, device);
    });
}
