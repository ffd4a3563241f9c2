#pragma once

#include <QString>

#include <optional>

class AppStateStore;

// Turns one frame of a family socket into a change of the store or an item
// on one of its event streams. `familyId` is none for the own family's
// socket and the family's id for a shared one. "pong", frames of unknown
// type and frames without a member their type needs change nothing; a
// frame that is not a JSON object, holds a member of the wrong type or is
// longer than kRealtimeMessageLimit is dropped with a warning and leaves
// the store exactly as it was. Never throws.
void dispatchFamilyEvent(AppStateStore &store, const QString &frame, const std::optional<QString> &familyId = std::nullopt);
