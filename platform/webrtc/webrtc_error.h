#pragma once

#include <QString>
#include <stdexcept>

namespace webrtc {

// Failure of a media-layer operation. `code` is a short word the caller can
// branch on ("closed", "invalidDescription", "invalidCandidate", "notOpen",
// "tooLarge", "unsupported", "notFound", "failed"); `what()` adds detail.
class Error : public std::runtime_error {
public:
    Error(QString code, const QString &detail = {});
    QString code() const { return m_code; }

private:
    QString m_code;
};

} // namespace webrtc
