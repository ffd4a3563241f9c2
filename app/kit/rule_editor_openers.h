#pragma once

#include <QString>

#include <functional>

class Screen;
class SignedInSession;
struct ChildDevice;

// The rules editors of a device, registered by the rules folder at start-up
// and opened by the device screens by name ("webFilter", "schedules",
// "appRules"), so that those screens include none of the editors' headers.
using RuleEditorFactory = std::function<Screen *(SignedInSession &session, const ChildDevice &device)>;

void setRuleEditorFactory(const QString &name, RuleEditorFactory make);
// The registered factory, or an empty function.
RuleEditorFactory ruleEditorFactory(const QString &name);
