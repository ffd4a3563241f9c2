/*
 * Passes the sender's calls on to a shared SendBranch, which holds the track and the active flag.
 * Both setters check their argument before they touch the branch, and finish without suspending.
 */
#include "platform/webrtc/rtp_sender.h"

#include "platform/webrtc/send_branch_p.h"
#include "platform/webrtc/webrtc_error.h"

namespace webrtc {

RtpSender::RtpSender(std::shared_ptr<SendBranch> branch) : m_branch(std::move(branch)) { }

std::shared_ptr<MediaStreamTrack> RtpSender::track() const
{
    return m_branch->track();
}

QCoro::Task<> RtpSender::replaceTrack(std::shared_ptr<MediaStreamTrack> track)
{
    // A null track passes this check and removes the current one. The error is kept in the task
    // and rethrown when it is awaited.
    if (track && track->kind() != m_branch->kind())
        throw Error(QStringLiteral("invalidTrack"), QStringLiteral("track kind differs from the sender's"));
    m_branch->setTrack(std::move(track));
    co_return;
}

RtpParameters RtpSender::parameters() const
{
    return RtpParameters{{RtpEncodingParameters{m_branch->active()}}};
}

QCoro::Task<> RtpSender::setParameters(RtpParameters parameters)
{
    if (parameters.encodings.size() != 1)
        throw Error(QStringLiteral("invalidParameters"), QStringLiteral("exactly one encoding is supported"));
    m_branch->setActive(parameters.encodings.first().active);
    co_return;
}

} // namespace webrtc
