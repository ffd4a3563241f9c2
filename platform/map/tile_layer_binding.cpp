/*
 * Feeds one map view from the shared choice of tile source. A change of the sources or of the
 * family's template ends in rebuild(), while the view's tile failures go back to the sources,
 * which may answer with a signal that rebuilds again.
 */
#include "platform/map/tile_layer_binding.h"

#include "platform/map/map_view.h"
#include "platform/map/tile_sources.h"

TileLayerBinding::TileLayerBinding(MapView *view, TileSources &sources, const QString &familyTemplate)
    : QObject(view)
    , m_view(view)
    , m_sources(sources)
    , m_familyTemplate(familyTemplate)
{
    connect(&sources, &TileSources::failedTileTemplatesChanged, this, &TileLayerBinding::rebuild);
    connect(&sources, &TileSources::tileGenerationChanged, this, &TileLayerBinding::rebuild);
    connect(view, &MapView::tileFailed, this, [this](const QString &tileTemplate) { m_sources.onTileError(tileTemplate); });
    rebuild();
}

void TileLayerBinding::setFamilyTemplate(const QString &familyTemplate)
{
    if (familyTemplate == m_familyTemplate)
        return;
    m_familyTemplate = familyTemplate;
    rebuild();
}

void TileLayerBinding::rebuild()
{
    const QString tileTemplate = m_sources.currentTileTemplate(m_familyTemplate);
    // A retry raises the generation, so even an unchanged template gets a new identity and its
    // tiles are requested again.
    m_view->setTileLayer(tileTemplate, tileTemplate + QLatin1Char('#') + QString::number(m_sources.tileGeneration()));
    m_view->setAttribution(m_sources.attributionEntries(tileTemplate));
}
