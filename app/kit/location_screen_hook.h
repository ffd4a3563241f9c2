#pragma once

#include <functional>

class QWidget;
class SignedInSession;
struct ChildDevice;

// How the device screens open a device's location screen, which belongs
// to the reports: that feature registers the opener at start-up; until it
// has, there is no location screen to open.
using LocationScreenOpener = std::function<void(SignedInSession &session, const ChildDevice &device, QWidget *context)>;
void setLocationScreenOpener(LocationScreenOpener opener);
bool hasLocationScreen();
// Opens it as a full page over the context's navigator; nothing when none
// is registered.
void openLocationScreen(SignedInSession &session, const ChildDevice &device, QWidget *context);
