/*
 * Finds a device by id before granting it time, works out rules whose pause is over, and asks for
 * a number of minutes in a sheet. The three functions share no state and leave combining them to
 * their callers.
 */
#include "app/devices/extra_time.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/shown_task.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/rules/child_request_answer.h"
#include "app/kit/minutes_sheet.h"
#include "app/kit/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QCoro::Task<> grantExtraTimeTo(SignedInSession &session, QString deviceId, int minutes)
{
    FamilyStore &state = session.store();
    const ChildDevice *device = findStateDevice(state, deviceId);
    // A device removed since the caller got its id ends the task quietly, with nothing granted.
    if (!device)
        co_return;
    co_await grantExtraTime(session, *device, minutes);
}

DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now)
{
    DevicePolicy next = policy;
    next.pauseEnd = now.toUTC();
    return next;
}

QCoro::Task<std::optional<int>> promptExtraTime(QPointer<QWidget> context, QString childName)
{
    std::optional<int> minutes;
    // A context that is already gone gives none, without opening a sheet.
    if (!context)
        co_return minutes;
    minutes = co_await pickMinutesSheet(context, currentCatalogue().limitGiveExtraTimeToday(childName));
    co_return minutes;
}
