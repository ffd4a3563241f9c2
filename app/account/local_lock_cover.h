#pragma once

#include "app/account/clock.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class LocalLockController;
class LockGateState;
class Navigator;
class PeriodicTimer;
class RootApplication;

// The local lock laid over the whole root window. While the settings load,
// while no PIN is set (the mandatory PIN setup) and while locked (the lock
// screen) it covers everything, and the root's own pages, dialogs, sheets
// and notices are hidden beneath it; unlocked, it steps aside and the
// content is there again as it was, with its focus. Pointer activity anywhere in the root and key
// presses keep the idle lock away. Deleting the cover removes the lock
// (the owner does so at sign-out).
class LocalLockCover : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        // The signed-in account: the scope of the lock settings.
        QString accountId;
        // The owner's sign-out, after a forgotten PIN was reset.
        std::function<void()> signOut;
        Clock clock = systemClock();
        // The idle check's timer (the event loop's when none).
        std::unique_ptr<PeriodicTimer> idleTimer;
    };

    LocalLockCover(RootApplication *root, LocalLockController *controller, Options options);
    ~LocalLockCover() override;

    LockGateState *gate() const { return m_gate; }
    // The lock's own pages and dialogs.
    Navigator *navigator() const { return m_navigator; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showView();
    QCoro::Task<void> forgotPin();

    // A plain widget pointer: the filter still sees events while the root
    // is being destroyed, when it is no longer a RootApplication.
    QPointer<QWidget> m_root;
    // The root's own navigator: the content the lock covers.
    QPointer<Navigator> m_content;
    QPointer<LocalLockController> m_controller;
    LockGateState *m_gate = nullptr;
    Navigator *m_navigator = nullptr;
    // What the lock's page shows now, to build it only when that changes.
    int m_shownView = -1;
    std::optional<QString> m_shownLabel;
};

// Lays the local lock over the root for the signed-in account and starts
// it. The cover belongs to the root; delete it to remove the lock.
LocalLockCover *installLocalLock(RootApplication *root, LocalLockController *controller,
                                 LocalLockCover::Options options);
