#include "app/kit/session_layers.h"

#include "app/kit/navigator.h"
#include "app/service/family_change.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QApplication>

#include <algorithm>
#include <QPointer>

namespace {

QStringList deviceIds(const FamilyStore &store)
{
    QStringList ids;
    for (const ChildDevice &device : store.state().devices)
        ids.append(device.id);
    return ids;
}

// Closes the pop-up menus open from inside `home` (its main menu, the
// device switcher), the innermost first.
void closeMenusOf(const QWidget *home)
{
    for (int open = 0; open < 16; ++open) {
        QWidget *popup = QApplication::activePopupWidget();
        bool ours = false;
        for (QWidget *w = popup ? popup->parentWidget() : nullptr; w && !ours; w = w->parentWidget())
            ours = w == home;
        if (!ours || !popup->close())
            return;
    }
}

} // namespace

void followSessionLayers(QWidget *home, SignedInSession &session)
{
    FamilyStore *store = &session.store();
    QObject::connect(store, &FamilyStore::changed, home, [home, store, known = deviceIds(*store)](const FamilyChange &what) mutable {
        if (!what.deviceList)
            return;
        // An open menu lists the devices or acts on the shown one: it
        // closes when one of them goes.
        const QStringList now = deviceIds(*store);
        if (std::any_of(known.cbegin(), known.cend(), [&now](const QString &id) { return !now.contains(id); }))
            closeMenusOf(home);
        known = now;
        Navigator *navigator = Navigator::of(home);
        if (!navigator)
            return;
        for (const QString &device : navigator->layerDevices())
            if (!store->state().device(device))
                navigator->closeLayersOf(device);
    });
    QObject::connect(&session, &SignedInSession::closing, home, [home] {
        closeMenusOf(home);
        Navigator *navigator = Navigator::of(home);
        if (QWidget *own = navigator ? navigator->layerOf(home) : nullptr)
            navigator->closeAbove(own);
    });
}

void stopFollowingSessionLayers(QWidget *home, SignedInSession &session)
{
    QObject::disconnect(&session, &SignedInSession::closing, home, nullptr);
}
