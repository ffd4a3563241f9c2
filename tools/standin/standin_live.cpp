/*
 * Sets up the live session player on its own media engine, then adds the demo files and cameras to
 * it. The engine is declared before the player, so it exists when the player takes it and outlives
 * it.
 */
#include "tools/standin/standin_live.h"

#include "tools/standin/standin_files.h"
#include "tools/standin/standin_camera.h"

namespace {

// Returns finished options, because the engine is built in the constructor's initializer list.
webrtc::MediaEngineOptions standinEngineOptions()
{
    webrtc::MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    return options;
}

} // namespace

StandinLive::StandinLive(FamilyServiceDouble &service, const QString &filesFolder) : m_engine(standinEngineOptions()), m_player(service, m_engine)
{
    // The computer tells the parent about its two screens once "ctl" opens.
    m_player.setCtlOnOpen(QStringLiteral("dev-pc-minh"),
                          {QStringLiteral(R"({"t":"screens","list":[{"id":"1","name":"Main screen"},{"id":"2","name":"Second screen"}],"current":"1"})")});
    m_player.setRelayPictureIntervalMs(1000);
    serveDemoFolder(m_player, filesFolder);
    playDemoCameras(m_player);
}
