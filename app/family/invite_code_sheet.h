#pragma once

#include "app/service/member_role.h"
#include "app/kit/screen.h"

#include <QCoroTask>
#include <QDateTime>

// "ABCD2345" shown as "ABCD-2345": the first four characters, "-", the rest.
QString shownInviteCode(const QString &code);
// Whole days from now until the expiry, at least 1.
int inviteValidityDays(const QDateTime &expiresAt, const QDateTime &now = QDateTime::currentDateTimeUtc());
// The ready-made message naming the access level and the shown code.
QString inviteMessage(const QString &code, MemberRole role);

// A join code for a co-manager without an e-mail: the code, large and
// selectable, how long it is valid, and a button that copies the
// invitation message. It closes by the sheet's own dismissal.
class InviteCodeSheet : public Screen
{
    Q_OBJECT
public:
    InviteCodeSheet(QString code, MemberRole role, QDateTime expiresAt, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_code;
    MemberRole m_role;
    QDateTime m_expiresAt;
};

// The message goes to the clipboard, and a snack bar confirms it while the
// context is still shown.
void copyInviteMessage(QWidget *context, const QString &message);

// Opens the sheet as a tall modal sheet clear of the top edge; ends when
// it is dismissed.
QCoro::Task<> showInviteCodeSheet(QWidget *context, InviteCodeSheet *sheet);
