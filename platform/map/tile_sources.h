#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

// The four built-in tile templates, in trial order: OpenStreetMap standard,
// Esri World Street Map, OpenStreetMap France humanitarian, Esri World Topo
// Map. TLM_MAP_TILE_TEMPLATES replaces them with four templates separated
// by blanks (tests and the stand-in point them at 127.0.0.1); each keeps
// the attribution of its row.
QStringList builtInTileTemplates();

// Who a tile source is, and where its terms are.
struct TileAttribution {
    QString name;
    QString link;
    bool operator==(const TileAttribution &) const = default;
};

// The one pending retry of the tile sources; tests drive it by hand.
class TileRetryTimer {
public:
    virtual ~TileRetryTimer() = default;
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual bool isActive() const = 0;
};

// The choice of tile source and what failing tiles do to it. One instance
// serves the whole application (`application()`), so a map opened later
// starts with the sources that earlier maps gave up.
class TileSources : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit TileSources(QStringList builtIn = builtInTileTemplates(), Clock clock = {},
                         std::unique_ptr<TileRetryTimer> timer = {}, QObject *parent = nullptr);
    ~TileSources() override;

    static TileSources &application();

    QStringList builtInTemplates() const { return m_builtIn; }

    // The family's template (trimmed; only an http(s) address with "{z}"),
    // then the built-in ones, none listed twice.
    QStringList tileTemplateCandidates(const QString &familyTemplate) const;
    // The first candidate not given up; the first candidate when all are.
    QString currentTileTemplate(const QString &familyTemplate) const;
    TileAttribution tileAttribution(const QString &tileTemplate) const;
    // What the attribution control lists for the template in use:
    // "OpenStreetMap contributors" always, then the source when it is
    // another one.
    QList<TileAttribution> attributionEntries(const QString &tileTemplate) const;

    // A tile of `tileTemplate` failed to load.
    void onTileError(const QString &tileTemplate);

    QSet<QString> failedTileTemplates() const { return m_failed; }
    int tileGeneration() const { return m_generation; }
    int tileErrorCount(const QString &tileTemplate) const { return m_errorCounts.value(tileTemplate); }
    int tileRetryAttempt() const { return m_retryAttempt; }

Q_SIGNALS:
    void failedTileTemplatesChanged();
    void tileGenerationChanged();

private:
    void scheduleRetry();

    QStringList m_builtIn;
    Clock m_clock;
    std::unique_ptr<TileRetryTimer> m_timer;
    QSet<QString> m_failed;
    int m_generation = 0;
    QHash<QString, int> m_errorCounts;
    QDateTime m_lastTileError;
    int m_retryAttempt = 0;
};
