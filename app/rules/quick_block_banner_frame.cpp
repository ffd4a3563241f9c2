/*
 * Runs a supplied builder again on each store change and lays out the widget it returns, if there
 * is one.
 */
#include "app/rules/quick_block_banner_frame.h"

#include "app/service/family_store.h"

#include <QVBoxLayout>

QuickBlockBannerFrame::QuickBlockBannerFrame(FamilyStore &store, QString deviceId, bool watchGames,
                                             bool watchInternet, BannerBuilder banner, QWidget *parent)
    : Component(parent)
    , m_store(&store)
    , m_deviceId(std::move(deviceId))
    , m_watchGames(watchGames)
    , m_watchInternet(watchInternet)
    , m_banner(std::move(banner))
{
    setObjectName(QStringLiteral("quickBlockBannerFrame"));
    m_observer = QObject::connect(&store, &FamilyStore::changed, this, [this] { rebuild(); });
}

QuickBlockBannerFrame::~QuickBlockBannerFrame()
{
    // A store that was destroyed first has already taken the connection with it.
    if (m_store)
        QObject::disconnect(m_observer);
}

void QuickBlockBannerFrame::setupContent()
{
    // Counts every build, including those that end up empty.
    ++m_builds;
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    // A null banner is valid and leaves the frame without content.
    if (m_store && m_banner)
        if (QWidget *banner = m_banner(*m_store, m_deviceId, m_watchGames, m_watchInternet, body()))
            layout->addWidget(banner);
}
