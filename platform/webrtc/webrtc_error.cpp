/*
 * Builds the what() text as "code: detail", or the code alone without detail.
 */
#include "platform/webrtc/webrtc_error.h"

namespace webrtc {

Error::Error(QString code, const QString &detail)
    : std::runtime_error((detail.isEmpty() ? code : code + QStringLiteral(": ") + detail).toStdString())
    , m_code(std::move(code))
{
}

} // namespace webrtc
