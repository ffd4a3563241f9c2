#include "tests/calls/calls_fixture.h"

#include "app/calls/calls_registration.h"
#include "app/calls/looping_sound.h"
#include "app/devices/device_dashboard.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/service/family_store.h"

#include <QHash>
#include <QTest>

namespace {

QStringList g_playing;
QHash<QString, int> g_started;
webrtc::MediaEngine *g_engine = nullptr;

class CountingSound : public LoopingSound {
public:
    explicit CountingSound(QString asset) : m_asset(std::move(asset)) {}
    ~CountingSound() override { stop(); }
    void play() override
    {
        if (m_playing)
            return;
        m_playing = true;
        g_playing << m_asset;
        ++g_started[m_asset];
    }
    void stop() override
    {
        // Removes one entry only, so two sounds playing the same asset are tracked separately; a
        // repeated stop changes nothing.
        if (m_playing)
            g_playing.removeOne(m_asset);
        m_playing = false;
    }

private:
    QString m_asset;
    bool m_playing = false;
};

} // namespace

CallsFixture::CallsFixture()
{
    if (!isValid())
        return;
    setLoopingSoundFactory([](const QString &asset) { return std::make_unique<CountingSound>(asset); });
    useEngine(peer::testEngineOptions(2000));
    childEngine = std::make_unique<webrtc::MediaEngine>(peer::testEngineOptions(2000));
    player = std::make_unique<CallSessionPlayer>(*service);
    player->setIce({});
    registerDeviceDashboard();
    // Reads g_engine on every call, so a later useEngine() takes effect without registering again.
    registerCalls([]() -> webrtc::MediaEngine & { return *g_engine; });
    if (openPreferences())
        openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
    store->selectDevice(QStringLiteral("dev-pc-minh"));
    home = new HomeScreen(*session);
    root->navigator()->push(home);
    exposed = QTest::qWaitForWindowExposed(root->window());
}

CallsFixture::~CallsFixture()
{
    // The child, UI and session go before the engines they may still use.
    child.reset();
    root.reset();
    session.reset();
    g_engine = nullptr;
    m_engines.clear();
    setLoopingSoundFactory({});
}

// Reuses an engine when these four options match; differences in other options do not create a new
// one.
void CallsFixture::useEngine(webrtc::MediaEngineOptions options)
{
    // Engines stay until the end: what an engine made must not outlive it.
    const auto key = std::make_tuple(options.testNoCamera, options.testNoMicrophone, options.testLoseFirstVideoPackets,
                                     options.testFirstPlaybackStartMs);
    for (const auto &[made, engine] : m_engines) {
        if (made == key) {
            g_engine = engine.get();
            return;
        }
    }
    m_engines.emplace_back(key, std::make_unique<webrtc::MediaEngine>(options));
    g_engine = m_engines.back().second.get();
}

webrtc::MediaEngine &CallsFixture::engine()
{
    return *g_engine;
}

CallChild &CallsFixture::newChild()
{
    // Destroyed first because make_unique would otherwise build the new child while the old one
    // still existed.
    child.reset();
    player->clear();
    child = std::make_unique<CallChild>(*childEngine, *player);
    return *child;
}

QStringList CallsFixture::playing()
{
    return g_playing;
}

int CallsFixture::started(const QString &asset)
{
    return g_started.value(asset);
}

void CallsFixture::resetSounds()
{
    // Clears start counts only; playing sounds stay listed until they stop.
    g_started.clear();
}

bool waitForLiveObjects(int baseline, int timeoutMs)
{
    return QTest::qWaitFor([&] { return webrtc::MediaEngine::liveObjectCount() <= baseline; }, timeoutMs);
}
