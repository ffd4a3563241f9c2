#include "app/rules/quick_block_banner_frame.h"

#include "app/service/app_state_store.h"

#include <QVBoxLayout>

QuickBlockBannerFrame::QuickBlockBannerFrame(AppStateStore &store, QString deviceId, bool watchGames,
                                             bool watchInternet, BannerBuilder banner, QWidget *parent)
    : Component(parent)
    , m_store(&store)
    , m_deviceId(std::move(deviceId))
    , m_watchGames(watchGames)
    , m_watchInternet(watchInternet)
    , m_banner(std::move(banner))
{
    setObjectName(QStringLiteral("quickBlockBannerFrame"));
    m_observer = store.addObserver(this, [this] { rebuild(); });
}

QuickBlockBannerFrame::~QuickBlockBannerFrame()
{
    if (m_store)
        m_store->removeObserver(m_observer);
}

void QuickBlockBannerFrame::setupContent()
{
    ++m_builds;
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_store && m_banner)
        if (QWidget *banner = m_banner(*m_store, m_deviceId, m_watchGames, m_watchInternet, body()))
            layout->addWidget(banner);
}
