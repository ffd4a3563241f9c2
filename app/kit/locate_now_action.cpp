#include "app/kit/locate_now_action.h"

#include "app/kit/snack_bar.h"
#include "app/l10n/text_tables.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<> requestLocateNow(QWidget *context, SignedInSession &session, QString deviceId, LocateTimings timings)
{
    // The message area is taken now: the screen may close during the wait.
    QPointer<QWidget> window = context ? context->window() : nullptr;
    const LocateOutcome outcome =
        co_await locateDeviceNow(session.api().locations, &session.store(), std::move(deviceId), timings);
    if (outcome == LocateOutcome::found || !window)
        co_return;
    const QString key = outcome == LocateOutcome::failed ? QStringLiteral("failed") : QStringLiteral("waiting");
    showSnackBar(window, textTables::location().text(key));
}
