#pragma once

#include "app/service/access_scope.h"
#include "app/family/feature_scope_chooser.h"

#include <QCoroTask>
#include <optional>

class SignedInSession;
class QWidget;

// Changes to a co-managing member, each a PUT "/v1/family/members/<uid>".

// {"name": name}
QCoro::Task<> setMemberName(SignedInSession &session, QString uid, QString name);
// {"perms": [keys in their fixed order]} or {"perms": null} for all features.
QCoro::Task<> setMemberPermissions(SignedInSession &session, QString uid, FeatureSelection features);
// {"scope": {"children": [...], "devices": [...]}} or {"scope": null} for everything.
QCoro::Task<> setMemberScope(SignedInSession &session, QString uid, std::optional<AccessScope> scope);

// Asks for the member's name with the member name dialog and sends the
// trimmed text when it differs from the current name (none counts as
// empty). Yields whether a change was sent; failures reach the caller.
QCoro::Task<bool> renameMember(QWidget *context, SignedInSession &session, QString uid, std::optional<QString> currentName);
