#include "app/kit/rule_editor_openers.h"

#include <QHash>

namespace {

QHash<QString, RuleEditorFactory> &factories()
{
    static QHash<QString, RuleEditorFactory> registered;
    return registered;
}

} // namespace

void setRuleEditorFactory(const QString &name, RuleEditorFactory make)
{
    factories().insert(name, std::move(make));
}

RuleEditorFactory ruleEditorFactory(const QString &name)
{
    return factories().value(name);
}
