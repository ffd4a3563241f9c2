#pragma once

#include "app/kit/screen.h"
#include "app/rules/rules_clock.h"
#include "app/service/quick_block_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class SignedInSession;

// How long a new manual block lasts, in the order of the chips.
enum class QuickBlockDuration { forever, m30, h1, h2, at };

// The until moment to write for a duration: none for forever, the present
// moment plus 30 minutes, 1 or 2 hours, or the picked time.
std::optional<QDateTime> quickBlockUntilFor(QuickBlockDuration duration, const QDateTime &now,
                                            const std::optional<QDateTime> &picked);
// A picked clock time on today's date, or tomorrow when it is not after now.
QDateTime untilFromClockTime(const TimeOfDay &picked, const QDateTime &now);

// "Study time" for one device: block internet, games or both, for how
// long, or unblock; shows what is blocked now and why. What is blocked is
// evaluated once, when the sheet opens. A save starts from the device as
// the app state holds it then and replaces only the quick block fields.
// Closes with "qb.sent" or "qb.stopped" after a save; a failed save keeps
// it open and enabled and tells the service's text for 4 seconds.
class QuickBlockSheet : public Screen {
    Q_OBJECT
public:
    QuickBlockSheet(SignedInSession &session, ChildDevice device, RulesClock clock, QWidget *parent = nullptr);

    const QuickBlockState &status() const { return m_status; }
    QuickBlockDuration duration() const { return m_duration; }
    bool isBusy() const { return m_busy; }

protected:
    void setupContent() override;
    void apply() override;

private:
    bool blockedNow() const;
    bool anySwitchOn() const;
    bool changed() const;
    bool newManualBlock() const;
    QCoro::Task<> applySheet();
    QCoro::Task<> stopAll();
    QCoro::Task<> runThenClose(QCoro::Task<> task, QString result);
    QCoro::Task<> pickUntilTime();

    SignedInSession &m_session;
    ChildDevice m_device;
    RulesClock m_clock;
    QuickBlockState m_status;
    bool m_internet = true;
    bool m_games = true;
    QuickBlockDuration m_duration = QuickBlockDuration::h1;
    std::optional<QDateTime> m_until;
    bool m_busy = false;

    QFrame *m_card = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_rows = nullptr;
    QLabel *m_schedNote = nullptr;
    QPushButton *m_stopAll = nullptr;
    QCheckBox *m_internetSwitch = nullptr;
    QCheckBox *m_gamesSwitch = nullptr;
    QWidget *m_howLong = nullptr;
    QList<QPushButton *> m_chips;
    QPushButton *m_main = nullptr;
    QPushButton *m_closeTonal = nullptr;
    QPushButton *m_close = nullptr;
};

// Shows the sheet over the context; a result text goes to a 4-second
// snack bar there.
QCoro::Task<> showQuickBlockSheet(QPointer<QWidget> context, SignedInSession &session, ChildDevice device,
                                  RulesClock clock);
