#pragma once

#include <QObject>
#include <QString>

class MapView;
class TileSources;

// Keeps a map's tile layer on the source that `TileSources` chooses now:
// the layer is rebuilt (identity: template, "#", generation) whenever the
// given-up sources or the generation change, the attribution follows the
// source, and every failed tile of the map counts as an error of its
// template.
class TileLayerBinding : public QObject {
    Q_OBJECT
public:
    TileLayerBinding(MapView *view, TileSources &sources, const QString &familyTemplate = {});

    void setFamilyTemplate(const QString &familyTemplate);

private:
    void rebuild();

    MapView *m_view;
    TileSources &m_sources;
    QString m_familyTemplate;
};
