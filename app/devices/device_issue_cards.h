#pragma once

#include "app/devices/device_issues.h"
#include "app/devices/device_widgets.h"
#include "app/service/device_status.h"
#include "app/kit/screen.h"

#include <QColor>

#include <functional>

// What needs attention on one device, as the dashboard shows it: one card
// for the protection issues, the iPhone/iPad protection card in its place
// for a device that reports its protection, and a row per other issue.

// The icon and colour of an issue kind; the colour is a style role word.
struct IssueLook {
    QString icon;
    QString tone;
};
IssueLook issueLook(DeviceIssueKind kind);

// The protection card's title: the first issue's title, with " (n)" for
// two or more issues.
QString protectionCardTitle(const QList<DeviceIssue> &issues);

// Screen Time and removal blocking on, and a child account or the parent
// passcode set.
bool iosProtectionInOrder(const IosProtection &protection);

// A red box with the title; a tap opens a sheet with every issue's detail.
// Names: "protectionCard", "protectionCard.title"; in the sheet
// "protectionSheet.detail<i>".
class ProtectionIssuesCard : public TappableFrame {
    Q_OBJECT
public:
    ProtectionIssuesCard(QList<DeviceIssue> issues, QWidget *parent = nullptr);
};

// Green when the protection is in order, red otherwise; a tap opens the
// checklist sheet. Names: "iosProtectionCard", "iosProtectionCard.status";
// in the sheet "iosCheck.<field>" (labels' state lines), "iosSteps".
class IosProtectionCard : public TappableFrame {
    Q_OBJECT
public:
    IosProtectionCard(IosProtection protection, QWidget *parent = nullptr);
};

// One issue row, tinted with its kind's colour; with a tap action a
// chevron shows and a tap calls it. Names: "<name>", "<name>.title",
// "<name>.chevron".
TappableFrame *deviceIssueRow(const DeviceIssue &issue, const QString &name, std::function<void()> onTap,
                              QWidget *parent);

// The sheets the two cards open.
class ProtectionIssuesSheet : public Screen {
    Q_OBJECT
public:
    ProtectionIssuesSheet(QList<DeviceIssue> issues, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QList<DeviceIssue> m_issues;
};

class IosProtectionSheet : public Screen {
    Q_OBJECT
public:
    IosProtectionSheet(IosProtection protection, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    IosProtection m_protection;
};
