#pragma once

#include "app/service/family_store.h"

// Test set-ups that put the store into a given state through its
// mutations.

// Applies `edit` to the held device `id` and stores the result.
template <typename Edit>
void editDevice(FamilyStore &store, const QString &id, Edit edit)
{
    const ChildDevice *held = store.state().device(id);
    if (!held)
        return;
    ChildDevice device = *held;
    edit(device);
    store.upsertDevice(device);
}

// Applies `edit` to a copy of the state and stores it as a family load
// would (role, permissions, memberships, devices, requests, locations...).
template <typename Edit>
void editFamily(FamilyStore &store, Edit edit)
{
    FamilyState state = store.state();
    edit(state);
    store.applyFamilyLoad(state, state.loadError);
}
