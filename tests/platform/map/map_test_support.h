#pragma once

#include "platform/map/tile_network.h"
#include "platform/map/tile_sources.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace maptest {

// The retry timer of the tile sources, fired by the test.
struct ManualRetry {
    std::chrono::milliseconds delay{0};
    std::function<void()> fire;
    int starts = 0;
    bool pending() const { return bool(fire); }
    void fireNow()
    {
        auto callback = std::move(fire);
        fire = nullptr;
        callback();
    }
};

class ManualRetryTimer : public TileRetryTimer {
public:
    explicit ManualRetryTimer(ManualRetry *state)
        : m_state(state)
    {
    }
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_state->delay = delay;
        m_state->fire = std::move(fire);
        ++m_state->starts;
    }
    bool isActive() const override { return m_state->pending(); }

private:
    ManualRetry *m_state;
};

// Tile sources over `builtIn`, with a clock and a retry timer of the test.
inline std::unique_ptr<TileSources> manualSources(const QStringList &builtIn, QDateTime *now, ManualRetry *retry)
{
    return std::make_unique<TileSources>(builtIn, [now] { return *now; }, std::make_unique<ManualRetryTimer>(retry));
}

// A fresh tile network with its disk cache in a folder of the test.
struct FreshTileNetwork {
    QTemporaryDir folder;
    explicit FreshTileNetwork(std::chrono::milliseconds stall = std::chrono::milliseconds(15000))
    {
        tilenet::configure({folder.filePath(QStringLiteral("tiles")), 16LL * 1024 * 1024, stall});
    }
};

} // namespace maptest
