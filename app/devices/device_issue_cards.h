#pragma once

#include "app/devices/device_issues.h"
#include "app/devices/device_widgets.h"
#include "app/service/device_status.h"
#include "app/kit/screen.h"

#include <QColor>
#include <QLabel>
#include <QVariantAnimation>

#include <functional>

class LinesLabel;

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

// A tappable card that draws its own tint: a colour at a share of full
// strength. A new tint fades in from the one drawn over 200 ms
// (tintFade()); the first is drawn at once.
class TintedCard : public TappableFrame {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;
    explicit TintedCard(QWidget *parent = nullptr);
    void setTint(const QColor &colour, double share);
    QColor tint() const { return m_tint; }
    QVariantAnimation *tintFade() const { return m_fade; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    QColor m_target;
    QVariantAnimation *m_fade;
};

// The row of the two protection cards: icon, title, the details action
// (only while something needs attention) and a chevron, in one colour.
struct ProtectionCardRow {
    QLabel *icon = nullptr;
    LinesLabel *title = nullptr;
    QLabel *details = nullptr;
    QLabel *chevron = nullptr;
};

// A red box with the title and "details"; a tap opens a sheet with every
// issue's detail. Names: "protectionCard", "protectionCard.title",
// "protectionCard.details"; in the sheet "protectionSheet.detail<i>".
class ProtectionIssuesCard : public TintedCard {
    Q_OBJECT
public:
    ProtectionIssuesCard(QList<DeviceIssue> issues, QWidget *parent = nullptr);
    // In place: the same card shows the new list.
    void setIssues(QList<DeviceIssue> issues);

private:
    QList<DeviceIssue> m_issues;
    ProtectionCardRow m_row;
};

// Green when the protection is in order, red otherwise (the tint fades
// from one to the other); a tap opens the checklist sheet. Names:
// "iosProtectionCard", "iosProtectionCard.status",
// "iosProtectionCard.details"; in the sheet "iosCheck.<field>" (labels'
// state lines), "iosSteps".
class IosProtectionCard : public TintedCard {
    Q_OBJECT
public:
    IosProtectionCard(IosProtection protection, QWidget *parent = nullptr);
    void setProtection(IosProtection protection);

private:
    IosProtection m_protection;
    ProtectionCardRow m_row;
};

// One issue row, tinted with its kind's colour; with a tap action a
// chevron shows and a tap calls it. Names: "<name>", "<name>.title",
// "<name>.body", "<name>.chevron".
TappableFrame *deviceIssueRow(const DeviceIssue &issue, const QString &name, std::function<void()> onTap,
                              QWidget *parent);
// Gives a row of the same kind another issue's texts in place.
void showDeviceIssue(TappableFrame *row, const DeviceIssue &issue);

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
