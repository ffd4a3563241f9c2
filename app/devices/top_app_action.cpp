/*
 * Lets a parent block an app or set its limit from its entry among today's most-used apps.
 * startTopAppAction launches a coroutine that finds the app's key from its shown name, works out
 * which choices apply and awaits the sheet. The sheet closes with a plain string, "block" or
 * "limit", which the coroutine then turns into a policy change through the runner or a call of
 * openLimit. The widget and the runner are held by guarded pointers, because either may disappear
 * while the sheet is open.
 */
#include "app/devices/top_app_action.h"

#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/process_display_name.h"
#include "app/kit/rule_editor_openers.h"
#include "app/kit/screen.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/child_device.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The app's name as a heading, then the offered choices; closes with
// "block" or "limit".
class TopAppSheet : public Screen {
public:
    TopAppSheet(QString name, QString blockSubtitle, bool offerBlock, bool offerLimit)
        : m_name(std::move(name)), m_blockSubtitle(std::move(blockSubtitle)), m_offerBlock(offerBlock), m_offerLimit(offerLimit)
    {
        setObjectName(QStringLiteral("topAppSheet"));
    }

protected:
    void setupContent() override
    {
        const S &s = currentCatalogue();
        auto *column = new QVBoxLayout(body());
        column->setContentsMargins(16, 0, 16, 16);
        auto *title = new QLabel(m_name, body());
        title->setObjectName(QStringLiteral("topAppSheet.title"));
        setStyleRole(title, QStringLiteral("bold sheetTitle"));
        column->addWidget(title);
        if (m_offerBlock)
            addChoice(column, QStringLiteral("block"), QStringLiteral("⛔  ") + s.rulesBlock(), m_blockSubtitle);
        if (m_offerLimit)
            addChoice(column, QStringLiteral("limit"), QStringLiteral("⏱  ") + s.rulesSetTimeLimit(), QString());
    }

private:
    // The result string serves twice: as the end of the row's object name and as the value the
    // sheet closes with, so it must match what runTopAppAction compares against.
    void addChoice(QVBoxLayout *column, const QString &result, const QString &title, const QString &subtitle)
    {
        auto *row = new ChoiceRow(title, subtitle, ChoiceRow::Look{}, body());
        row->setObjectName(QStringLiteral("topAppSheet.") + result);
        connect(row, &QAbstractButton::clicked, this, [this, result] { close(result); });
        column->addWidget(row);
    }

    QString m_name;
    QString m_blockSubtitle;
    bool m_offerBlock;
    bool m_offerLimit;
};

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the first suspension.
QCoro::Task<> runTopAppAction(QPointer<QWidget> context, SignedInSession *session, QPointer<DeviceActionRunner> runner,
                              QString deviceId, QString shownName, std::function<void()> openLimit)
{
    // This points into the store, so it is used before the sheet is awaited and not after; what is
    // needed later is copied.
    const ChildDevice *device = session->store().state().device(deviceId);
    if (!device)
        co_return;
    // The first of today's keys shown under that name.
    std::optional<QString> key;
    const QMap<QString, int> &top = device->status.todayTopApps;
    // QMap iterates in key order, not by minutes: if "a.exe" with 5 and "b.exe" with 90 share the
    // shown name, "a.exe" is taken.
    for (auto it = top.cbegin(); it != top.cend() && !key; ++it) {
        if (processDisplayName(it.key(), device->policy.apps.customApps) == shownName)
            key = it.key();
    }
    if (!key)
        co_return;
    // A listed app counts as blocked just while the app rules are enabled; with the rules off,
    // blocking is offered again.
    const bool blocked = device->policy.apps.enabled && device->policy.apps.blockedApps.count(*key) > 0;
    const bool limit = bool(ruleEditorFactory(QStringLiteral("appRules")));
    // With neither choice to offer, the sheet would hold nothing but its title.
    if (blocked && !limit)
        co_return;
    const QString deviceName = device->name;
    QCoro::Task<QVariant> asking = showModalSheet(
        context, new TopAppSheet(shownName, currentCatalogue().rulesAppBlockedNotice(shownName, deviceName), !blocked, limit));
    const QVariant chosen = co_await std::move(asking);
    // A dismissed sheet passes this check but matches neither branch below, so nothing happens.
    if (!context || !runner)
        co_return;
    if (chosen.toString() == QLatin1String("block")) {
        const ProcessEntry app{*key, shownName, *key};
        // The run's key joins device and app, so blocking one app does not stand in the way of
        // blocking another, or the same app on another device.
        runner->run(QStringLiteral("block:") + deviceId + QLatin1Char(':') + *key,
                    [session, deviceId, app]() { return addAppToDeviceRules(*session, deviceId, app); },
                    currentCatalogue().rulesBlockedItem(shownName));
    } else if (chosen.toString() == QLatin1String("limit") && openLimit) {
        openLimit();
    }
}

} // namespace

void startTopAppAction(QWidget *context, SignedInSession &session, DeviceActionRunner &runner, const QString &deviceId,
                       const QString &shownName, std::function<void()> openLimit)
{
    startShown(context, runTopAppAction(QPointer<QWidget>(context), &session, QPointer<DeviceActionRunner>(&runner), deviceId,
                                        shownName, std::move(openLimit)));
}
