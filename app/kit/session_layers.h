#pragma once

class QObject;
class QWidget;
class SignedInSession;

// The layers the signed-in app opens over the navigator that holds `home`
// follow the session: when the store no longer holds a device (removed by
// a push or by this parent), the pages, dialogs and sheets of that device
// close, and so does a pop-up menu open from home; when the session closes
// (sign-out), every layer above home's own and home's menus close. The connections are made with `home` as their context.
void followSessionLayers(QWidget *home, SignedInSession &session);
// Stops following the session's end (a home screen being destroyed closes
// its session itself, while its navigator may be going too).
void stopFollowingSessionLayers(QWidget *home, SignedInSession &session);
