#include "app/kit/session_layers.h"

#include "app/kit/navigator.h"
#include "app/service/family_change.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QPointer>

void followSessionLayers(QWidget *home, SignedInSession &session)
{
    FamilyStore *store = &session.store();
    QObject::connect(store, &FamilyStore::changed, home, [home, store](const FamilyChange &what) {
        if (!what.deviceList)
            return;
        Navigator *navigator = Navigator::of(home);
        if (!navigator)
            return;
        for (const QString &device : navigator->layerDevices())
            if (!store->state().device(device))
                navigator->closeLayersOf(device);
    });
    QObject::connect(&session, &SignedInSession::closing, home, [home] {
        Navigator *navigator = Navigator::of(home);
        if (QWidget *own = navigator ? navigator->layerOf(home) : nullptr)
            navigator->closeAbove(own);
    });
}

void stopFollowingSessionLayers(QWidget *home, SignedInSession &session)
{
    QObject::disconnect(&session, &SignedInSession::closing, home, nullptr);
}
