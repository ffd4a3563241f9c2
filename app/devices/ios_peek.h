#pragma once

class FamilyStore;
class SignedInSession;
struct ChildDevice;

// Asks an iPhone or iPad that is not live to report in the background:
// POST "/v1/devices/<id>/peek", at most once per device every 5 minutes
// for the store's lifetime; the reply is ignored, a failure swallowed.
void requestIosPeek(SignedInSession &session, const ChildDevice &device);
