#pragma once

#include <QString>

#include <optional>

class FamilyRealtimeChannel;

// Turns one frame of a family socket into one typed event signal of the
// channel. `family` is none for the own family's socket and the family's
// id for a shared one. "pong", frames of unknown type and frames without a
// member their type needs emit nothing; a frame that is not a JSON object,
// holds a member of the wrong type or is longer than kRealtimeMessageLimit
// is dropped with a warning. Never throws.
void dispatchFamilyEvent(FamilyRealtimeChannel &channel, const QString &frame, const std::optional<QString> &family);
