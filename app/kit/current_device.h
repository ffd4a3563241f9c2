#pragma once

#include <optional>

class FamilyStore;
struct ChildDevice;

// The device the home screen shows: the selected one, else the first of
// the list; none for an empty list. Points into the store's list.
const ChildDevice *currentDevice(const FamilyStore &state);
