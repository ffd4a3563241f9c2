/*
 * Plays the family's devices in group calls through GroupCallDouble. When the app's socket opens,
 * the call id decides the path: the id of Minh's own ring leads to ringJoined(), any other to
 * callStarted(). Both add children through delayed joins, and m_call numbers the current call so
 * that a join left over from an earlier one is dropped. A "leave" frame ends the call through
 * hangUp().
 */
#include "tools/standin/standin_group_calls.h"

#include "platform/webrtc/media_engine.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/calls/group_peer_child.h"
#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
const QString kRingingGroup = QStringLiteral("grp-home");
}

StandinGroupCalls::StandinGroupCalls(FamilyServiceDouble &service, QObject *parent) : QObject(parent)
{
    webrtc::MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    m_engine = std::make_unique<webrtc::MediaEngine>(options);
    m_double = std::make_unique<GroupCallDouble>(service);
    connect(m_double.get(), &GroupCallDouble::appSocketOpened, this, &StandinGroupCalls::socketOpened);
    connect(m_double.get(), &GroupCallDouble::appFrame, this, [this](const QJsonObject &frame) {
        if (frame.value(QStringLiteral("op")) == QLatin1String("leave"))
            hangUp();
    });
}

StandinGroupCalls::~StandinGroupCalls() = default;

bool StandinGroupCalls::busy() const
{
    // A ring has no timer of its own here: it simply stops counting as busy once 45 s have passed.
    return m_double->appConnected() || (m_ringing.isValid() && !m_ringing.hasExpired(45000));
}

void StandinGroupCalls::socketOpened()
{
    if (!m_ringCallId.isEmpty() && m_double->lastCallId() == m_ringCallId)
        ringJoined();
    else
        callStarted();
}

void StandinGroupCalls::joinLater(int call, int ms, const QString &id, const QString &name)
{
    QTimer::singleShot(ms, this, [this, call, id, name] {
        // The timer cannot be cancelled, so it checks on firing. If the parent leaves after 3 s,
        // hangUp() has changed m_call and the join due at 4.5 s does nothing.
        if (call != m_call || !m_double->appConnected())
            return;
        m_children.push_back(std::make_unique<GroupPeerChild>(*m_engine, id, name));
        // The double gets a plain pointer; m_children keeps ownership, and the object stays put
        // when the vector grows.
        m_double->join(m_children.back().get());
    });
}

void StandinGroupCalls::callStarted()
{
    // Drops the children of an earlier call or an unanswered ring before this call gets its own
    // number.
    hangUp();
    const int call = ++m_call;
    std::printf("tlm_standin: group call %s started, Minh and Lan answer\n", qPrintable(m_double->lastCallId()));
    std::fflush(stdout);
    joinLater(call, 2500, QStringLiteral("standin-minh"), QStringLiteral("Minh"));
    joinLater(call, 4500, QStringLiteral("standin-lan"), QStringLiteral("Lan"));
}

void StandinGroupCalls::ringJoined()
{
    // Minh is in the call already (listed in "peers"); Lan comes a little later.
    std::printf("tlm_standin: the parent joined Minh's group call %s\n", qPrintable(m_ringCallId));
    std::fflush(stdout);
    m_ringCallId.clear();
    m_ringing.invalidate();
    // Uses the current m_call without hangUp(), which would remove the Minh that ring() has
    // already placed in the call.
    joinLater(m_call, 3000, QStringLiteral("standin-lan"), QStringLiteral("Lan"));
}

void StandinGroupCalls::ring()
{
    if (m_double->appConnected())
        return; // the parent is in a call
    hangUp();
    m_ringCallId = QStringLiteral("standin-gcall-%1").arg(++m_rings);
    m_ringing.start();
    m_children.push_back(std::make_unique<GroupPeerChild>(*m_engine, QStringLiteral("standin-minh"), QStringLiteral("Minh")));
    // Minh is added before the ring goes out, so he is present however quickly the parent joins.
    m_double->addPresent(m_children.back().get());
    m_double->ring(kRingingGroup, m_ringCallId, QJsonValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
                   QJsonValue(true), QStringLiteral("Minh"));
    std::printf("tlm_standin: Minh calls the home group (%s)\n", qPrintable(m_ringCallId));
    std::fflush(stdout);
}

void StandinGroupCalls::hangUp()
{
    // Raising the number also invalidates joins still waiting on their timers, which clearing the
    // list alone would not do.
    ++m_call;
    m_children.clear();
}
