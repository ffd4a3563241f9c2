#pragma once

#include "app/family/feature_scope_chooser.h"
#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/family_member.h"

#include <QCoroTask>
#include <QMetaType>

class QLabel;
class QLineEdit;

Q_DECLARE_METATYPE(InviteRequest)

// True for "some characters without blank or "@", "@", more, ".", more".
bool isInviteEmail(const QString &trimmed);

// The owner describes a new co-manager: the role, the features of a full
// co-manager, the children and devices (when the family has devices), a
// name, and an e-mail or nothing (for a join code). It only checks and
// closes with an InviteRequest; anything else closes it with none.
class InviteSheet : public Screen
{
    Q_OBJECT
public:
    explicit InviteSheet(QList<ChildDevice> devices, QWidget *parent = nullptr);

    void inviteByEmail();
    void inviteWithoutEmail();

protected:
    void setupContent() override;

private:
    // The scope and permission checks; false when one refused.
    bool checksPass();
    InviteRequest request(std::optional<QString> email) const;
    void setEmailError(const std::optional<QString> &error);

    QList<ChildDevice> m_devices;
    MemberRole m_role = MemberRole::full;
    std::optional<AccessScope> m_scope;
    bool m_scopeError = false;
    FeatureSelection m_perms;
    bool m_permsError = false;
    std::optional<QString> m_emailError;
    // Kept across rebuilds: they hold what was typed.
    QLineEdit *m_email;
    QLineEdit *m_name;
    QLabel *m_emailErrorLabel = nullptr;
};

// Opens the sheet; the request, or none when it was closed otherwise.
QCoro::Task<std::optional<InviteRequest>> askInviteRequest(QWidget *context, QList<ChildDevice> devices);
