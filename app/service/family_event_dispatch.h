#pragma once

#include "app/service/realtime_events.h"

#include <QString>

#include <optional>

// Reads one frame of a family socket into the typed event it carries.
// `family` is none for the own family's socket and the family's id for a
// shared one; the event carries it. "pong", frames of unknown type and
// frames without a member their type needs give none; so does a frame that
// is not a JSON object, holds a member of the wrong type or is longer than
// kRealtimeMessageLimit, which is also logged. Never throws.
std::optional<RealtimeEvent> parseFamilyEvent(const QString &frame, const std::optional<QString> &family);
