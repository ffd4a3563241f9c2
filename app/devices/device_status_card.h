#pragma once

#include "app/kit/component.h"

#include "app/devices/device_widgets.h"
#include "app/kit/section_column.h"
#include "app/kit/time_ring.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
class QLabel;
class QVBoxLayout;
struct ChildDevice;

// The large card at the top of the dashboard: presence, lock state and why,
// today's time, battery, warnings, pause, and the lock action. Built once;
// refresh() updates its texts and its action row in place (another
// device's actions keep the buttons both offer).
class DeviceStatusCard : public Component {
    Q_OBJECT
public:
    DeviceStatusCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                     QWidget *parent = nullptr);
    ~DeviceStatusCard() override;

    // Shows another device in the same widgets.
    void setDevice(const QString &deviceId);

protected:
    void setupContent() override;
    void apply() override;

private:
    // A label of the texts column, there only while it has a text; the
    // slot's place keeps the column's order.
    void setOptionalLabel(int slot, const QString &name, const QString &text);
    // A button of the action row: what it shows and what a click does.
    struct ActionShown {
        QString name;
        QString icon;
        QString label;
        bool busy = false;
        std::function<void()> run;
    };
    QList<ActionShown> actionsOf(const ChildDevice &device);
    QWidget *actionRow(QWidget *parent);
    void showActions(const QList<ActionShown> &actions, QWidget *row);

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    DeviceActionRunner &m_runner;
    QFrame *m_frame = nullptr;
    ElidedLabel *m_name = nullptr;
    QLabel *m_platform = nullptr;
    StatusPill *m_presence = nullptr;
    TimeRing *m_ring = nullptr;
    QLabel *m_statusLine = nullptr;
    QVBoxLayout *m_texts = nullptr;
    QList<QWidget *> m_optional; // usage, battery, warnings, pause, end pause
    std::optional<bool> m_locked;
    std::unique_ptr<SectionColumn> m_actions;
    QList<HeaderActionButton *> m_actionButtons; // in the row's order
    QHash<QString, std::function<void()>> m_actionRuns;
};

// The status line of the card.
QString deviceStatusLine(const ChildDevice &device, const QDateTime &now);
// The ring's share of today's allowance left: none when unknown.
std::optional<double> deviceRingValue(const ChildDevice &device, const QDateTime &now);
// Asks whether to shut the computer down; true when confirmed and the
// context is still shown.
QCoro::Task<bool> confirmPowerOff(QPointer<QWidget> context, QString deviceName);
// Asks whether to turn the Android device's screen off; true when confirmed
// and the context is still shown.
QCoro::Task<bool> confirmScreenOff(QPointer<QWidget> context, QString deviceName);
