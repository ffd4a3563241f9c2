#include "tools/standin/standin_calls.h"

#include "platform/webrtc/media_engine.h"
#include "tests/support/calls/call_child.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/live_session_player.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {
const QString kRingingDevice = QStringLiteral("dev-phone-lan");
}

StandinCalls::StandinCalls(FamilyServiceDouble &service, int ringEveryMs, QObject *parent)
    : QObject(parent), m_service(service)
{
    webrtc::MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    m_engine = std::make_unique<webrtc::MediaEngine>(options);
    m_player = std::make_unique<LiveSessionPlayer>(service);
    m_player->setIce(QJsonArray());
    // A child answers after a short ring, as a person would.
    m_player->setReady(LiveSessionPlayer::Ready::late, 2500);
    connect(m_player.get(), &LiveSessionPlayer::started, this, [this](const QString &sid) {
        std::printf("tlm_standin: call %s started, the child answers\n", qPrintable(sid));
        std::fflush(stdout);
        m_child = std::make_unique<CallChild>(*m_engine, *m_player);
    });
    connect(m_player.get(), &LiveSessionPlayer::ended, this, [this](const QJsonObject &) {
        if (m_child)
            m_child->close();
    });
    connect(m_player.get(), &LiveSessionPlayer::declined, this, [](const QJsonObject &frame) {
        std::printf("tlm_standin: the parent declined ring %s\n", qPrintable(frame.value("id").toString()));
        std::fflush(stdout);
    });
    if (ringEveryMs <= 0)
        return;
    m_ringTimer.setInterval(ringEveryMs);
    connect(&m_ringTimer, &QTimer::timeout, this, &StandinCalls::ring);
    connect(&service.realtime(), &FamilyRealtimeDouble::socketConnected, this, [this] {
        if (!m_ringTimer.isActive()) {
            m_ringTimer.start();
            QTimer::singleShot(20000, this, &StandinCalls::ring);
        }
    });
}

StandinCalls::~StandinCalls() = default;

void StandinCalls::ring()
{
    const QString id = QStringLiteral("standin-ring-%1").arg(++m_rings);
    m_player->ring(kRingingDevice, id, QDateTime::currentDateTimeUtc().toString(Qt::ISODate), true);
    std::printf("tlm_standin: %s rings the parent (%s)\n", qPrintable(kRingingDevice), qPrintable(id));
    std::fflush(stdout);
    // The child gives up after 45 s unless the parent answered.
    QTimer::singleShot(45000, this, [this, id] { m_player->endRing(id); });
}
