#pragma once

#include <QList>
#include <QVariantMap>

namespace webrtc {

// One statistics report per entry, keyed as browsers do: "id", "type"
// ("inbound-rtp", "outbound-rtp", "candidate-pair", ...), "timestamp" and the
// type's own camelCase fields. Inbound video RTP reports carry "kind" and
// "framesDecoded".
using StatsReport = QList<QVariantMap>;

} // namespace webrtc
