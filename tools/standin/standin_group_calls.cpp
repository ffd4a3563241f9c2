#include "tools/standin/standin_group_calls.h"

#include "platform/webrtc/media_engine.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/calls/group_peer_child.h"

#include <QTimer>

#include <cstdio>

StandinGroupCalls::StandinGroupCalls(FamilyServiceDouble &service, QObject *parent) : QObject(parent)
{
    webrtc::MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    m_engine = std::make_unique<webrtc::MediaEngine>(options);
    m_double = std::make_unique<GroupCallDouble>(service);
    connect(m_double.get(), &GroupCallDouble::appSocketOpened, this, &StandinGroupCalls::callStarted);
    connect(m_double.get(), &GroupCallDouble::appFrame, this, [this](const QJsonObject &frame) {
        if (frame.value(QStringLiteral("op")) == QLatin1String("leave"))
            hangUp();
    });
}

StandinGroupCalls::~StandinGroupCalls() = default;

void StandinGroupCalls::callStarted()
{
    hangUp();
    const int call = ++m_call;
    std::printf("tlm_standin: group call %s started, Minh and Lan answer\n", qPrintable(m_double->lastCallId()));
    std::fflush(stdout);
    const auto joinLater = [this, call](int ms, const QString &id, const QString &name) {
        QTimer::singleShot(ms, this, [this, call, id, name] {
            if (call != m_call || !m_double->appConnected())
                return;
            m_children.push_back(std::make_unique<GroupPeerChild>(*m_engine, id, name));
            m_double->join(m_children.back().get());
        });
    };
    joinLater(2500, QStringLiteral("standin-minh"), QStringLiteral("Minh"));
    joinLater(4500, QStringLiteral("standin-lan"), QStringLiteral("Lan"));
}

void StandinGroupCalls::hangUp()
{
    ++m_call;
    m_children.clear();
}
