/*
 * Plays the child's end of calls on top of CallSessionPlayer, whose signals drive the state:
 * started builds a CallChild on the shared engine, ended closes it, and declined clears the ring.
 * busy() reads m_inCall and m_ringing, so code that begins or finishes a ring or a call has to
 * keep both in step. endIfUnreachable() is made to be polled and does nothing until setReachable()
 * has supplied a predicate.
 */
#include "tools/standin/standin_calls.h"

#include "platform/webrtc/media_engine.h"
#include "tests/support/calls/call_child.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/call_session_player.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {
const QString kRingingDevice = QStringLiteral("dev-phone-lan");
}

StandinCalls::StandinCalls(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), m_service(service)
{
    webrtc::MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    m_engine = std::make_unique<webrtc::MediaEngine>(options);
    m_player = std::make_unique<CallSessionPlayer>(service);
    m_player->setIce(QJsonArray());
    // A child answers after a short ring, as a person would.
    m_player->setReady(CallSessionPlayer::Ready::late, 2500);
    connect(m_player.get(), &CallSessionPlayer::started, this, [this](const QString &sid) {
        std::printf("tlm_standin: call %s started, the child answers\n", qPrintable(sid));
        std::fflush(stdout);
        // Replaces the child of the previous call, which was closed when that call ended but kept
        // until now.
        m_child = std::make_unique<CallChild>(*m_engine, *m_player);
        m_inCall = true;
        m_ringing.invalidate();
    });
    connect(m_player.get(), &CallSessionPlayer::ended, this, [this](const QJsonObject &) {
        if (m_child)
            m_child->close();
        m_inCall = false;
    });
    connect(m_player.get(), &CallSessionPlayer::declined, this, [this](const QJsonObject &frame) {
        std::printf("tlm_standin: the parent declined ring %s\n", qPrintable(frame.value("id").toString()));
        std::fflush(stdout);
        m_ringing.invalidate();
    });
    // The child gives up after 45 s unless the parent answered.
    m_ringEnd.setSingleShot(true);
    m_ringEnd.setInterval(45000);
    connect(&m_ringEnd, &QTimer::timeout, this, [this] {
        // m_rings still holds the number ring() used last, so this rebuilds the same id: after the
        // second ring both give standin-ring-2.
        m_player->endRing(QStringLiteral("standin-ring-%1").arg(m_rings));
        m_ringing.invalidate();
    });
}

// Defined here, where the types behind the unique_ptrs are complete. Members are destroyed in
// reverse order of declaration, so the child goes before the player and the engine it was built
// on.
StandinCalls::~StandinCalls() = default;

void StandinCalls::setReachable(std::function<bool(const QString &deviceId)> reachable)
{
    // Copied before the move below; the other way round m_reachable could be left empty.
    m_reachable = reachable;
    m_player->setReachable(std::move(reachable));
}

void StandinCalls::endIfUnreachable()
{
    if (!m_inCall || !m_reachable || m_reachable(m_player->deviceId()))
        return;
    std::printf("tlm_standin: %s went off during the call\n", qPrintable(m_player->deviceId()));
    std::fflush(stdout);
    m_player->endFromChild(QStringLiteral("device"));
    if (m_child)
        m_child->close();
    // Cleared so the next poll returns early instead of ending the same call again.
    m_inCall = false;
}

void StandinCalls::ring()
{
    const QString id = QStringLiteral("standin-ring-%1").arg(++m_rings);
    m_player->ring(kRingingDevice, id, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), true);
    std::printf("tlm_standin: %s rings the parent (%s)\n", qPrintable(kRingingDevice), qPrintable(id));
    std::fflush(stdout);
    m_ringing.start();
    m_ringEnd.start();
}
