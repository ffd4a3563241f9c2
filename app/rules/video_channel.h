#pragma once

#include <QString>

#include <optional>

// Turns what the parent types or pastes (a channel address, a handle, a
// channel id) into the one form the channel list stores: "UC" + 22 id
// characters as typed, "@handle" in lower case, "c/name" or "user/name"
// with the name in lower case, or the id segment of a /channel/ address.
// None when the text names no channel.
std::optional<QString> parseVideoChannel(const QString &text);
