#pragma once

#include "app/kit/screen.h"
#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class SignedInSession;
struct ChildDevice;

// Allowed times of an iPhone group's rule: every "windows" item that
// reads as a slot; items that are not objects or do not parse are skipped.
QList<ScheduleSlot> parseIosGroupWindows(const QJsonObject &rule);
// "45 min" or "No limit", then each slot's text, joined by " · ".
QString iosGroupLimitSummary(const QJsonObject &rule);
// The rule with the editor's result: limitMin set or removed, windows set
// (days ascending) or removed; other keys kept.
QJsonObject iosRuleWithLimit(QJsonObject rule, const std::optional<int> &limit, const QList<ScheduleSlot> &slots);

// The iPhone/iPad controls of one device: per app group (as the device
// reports them) locked or open and a daily limit with allowed times, and
// the three switches that lock all but the always-allowed apps, block
// installs and block private browsing. Every change starts from the ios
// object the app state holds at that moment and replaces only its own
// key; a failed save tells its text for 4 seconds. A member who may not
// edit sees the values and changes nothing.
class IosControlsScreen : public Screen {
    Q_OBJECT
public:
    IosControlsScreen(SignedInSession &session, QString deviceId, QWidget *parent = nullptr);
    ~IosControlsScreen() override;

    QJsonObject iosGroupRule(const QString &groupId) const;
    void putIosGroupRule(const QString &groupId, const QJsonObject &rule);
    void setIosSwitch(const QString &key, bool on);
    void setIosGroupLocked(const QString &groupId, bool locked);

protected:
    void setupContent() override;
    void apply() override;

private:
    const ChildDevice *device() const;
    QJsonObject currentIos() const;
    bool editable() const;
    void save(QJsonObject ios);
    QCoro::Task<> editIosGroupLimit(QString groupId, QString name);

    SignedInSession &m_session;
    QString m_deviceId;
    QStringList m_groupIds; // the groups the page was built for
    QMetaObject::Connection m_observer;
};
