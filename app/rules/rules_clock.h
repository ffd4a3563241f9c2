#pragma once

#include <QDateTime>

#include <functional>

// The present moment of the rules screens (local time); tests give their own.
using RulesClock = std::function<QDateTime()>;

inline RulesClock systemRulesClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
