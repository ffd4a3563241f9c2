#pragma once

#include <QString>

// Reorders the payload types of every "m=video " line so that VP8 and its
// retransmission streams come first; everything else is kept byte for byte.
// Returns the input unchanged when the offer has no VP8 payload type.
QString preferVp8InSdp(const QString &sdp);
