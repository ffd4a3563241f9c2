/*
 * Picks the tile template that maps should use and changes the pick as tiles fail. onTileError()
 * counts errors per template: the first ones schedule a delayed retry, and at the limit the
 * template enters m_failed, which currentTileTemplate() skips. Listeners learn of either outcome
 * by signal and then read the template and generation again. Once the built-in templates have all
 * failed, the set and the counts are emptied and the round starts over.
 */
#include "platform/map/tile_sources.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcTiles, "tlm.map.tiles")

const QString kOsmCopyright = QStringLiteral("https://www.openstreetmap.org/copyright");
const QString kEsriTerms = QStringLiteral("https://www.esri.com/en-us/legal/terms/full-master-agreement");

struct BuiltInRow {
    const char *tileTemplate;
    const char *name;
    QString link;
};

// tileAttribution() pairs these rows with m_builtIn by index, so a row's position decides whose
// name and link a replacement template shows. The link constants must stay above, since objects in
// one file are initialised from top to bottom and the rows copy them.
const BuiltInRow kRows[] = {
    {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", "OpenStreetMap", kOsmCopyright},
    {"https://server.arcgisonline.com/ArcGIS/rest/services/World_Street_Map/MapServer/tile/{z}/{y}/{x}", "Esri",
     kEsriTerms},
    {"https://a.tile.openstreetmap.fr/hot/{z}/{x}/{y}.png", "OpenStreetMap France",
     QStringLiteral("https://www.openstreetmap.fr/")},
    {"https://server.arcgisonline.com/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/{z}/{y}/{x}", "Esri",
     kEsriTerms},
};
constexpr int kRowCount = int(std::size(kRows));

constexpr int kErrorsToGiveUp = 3;
constexpr qint64 kResetAfterSeconds = 120;
constexpr int kMaxRetryAttempt = 5;

// A template as an address, with its placeholders' braces removed.
QUrl templateUrl(const QString &tileTemplate)
{
    // Braces are not valid in a strictly parsed address, so a template would be refused with them.
    // The letters stay: "/{z}/{x}" is checked as "/z/x".
    QString plain = tileTemplate;
    plain.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return QUrl(plain, QUrl::StrictMode);
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

bool isLoopback(const QUrl &url)
{
    // Host names are not looked up: a name other than localhost makes a null QHostAddress, which
    // is not loopback.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

class QtRetryTimer : public TileRetryTimer {
public:
    QtRetryTimer() { m_timer.setSingleShot(true); }
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        // Without this, each start would add one more callback and a single timeout would run the
        // earlier ones too.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
        m_timer.start(delay);
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

QStringList builtInTileTemplates()
{
    QStringList defaults;
    for (const BuiltInRow &row : kRows)
        defaults << QString::fromLatin1(row.tileTemplate);
    const QString configured = qEnvironmentVariable("TLM_MAP_TILE_TEMPLATES").trimmed();
    if (configured.isEmpty())
        return defaults;
    // The trimming above matters here: a blank at either end would split off an empty entry and
    // spoil the count.
    const QStringList templates = configured.split(QRegularExpression(QStringLiteral("\\s+")));
    // The list is taken whole or not at all, because one missing entry would shift the others onto
    // the wrong attribution rows.
    const bool usable = templates.size() == kRowCount && std::all_of(templates.begin(), templates.end(), [](const QString &t) {
                            return t.contains(u"{z}") && isWebAddress(templateUrl(t));
                        });
    if (!usable) {
        qCWarning(lcTiles) << "TLM_MAP_TILE_TEMPLATES needs four http(s) templates with {z}; using the built-in ones";
        return defaults;
    }
    return templates;
}

// An empty clock or timer is replaced by the real one. The last error starts in the year 2000, so
// with a present-day clock the first real error counts as coming after a long quiet time.
TileSources::TileSources(QStringList builtIn, Clock clock, std::unique_ptr<TileRetryTimer> timer, QObject *parent)
    : QObject(parent)
    , m_builtIn(std::move(builtIn))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_timer(timer ? std::move(timer) : std::make_unique<QtRetryTimer>())
    , m_lastTileError(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
{
}

TileSources::~TileSources() = default;

TileSources &TileSources::application()
{
    static QPointer<TileSources> instance;
    if (!instance)
        instance = new TileSources(builtInTileTemplates(), {}, {}, QCoreApplication::instance());
    return *instance;
}

QStringList TileSources::tileTemplateCandidates(const QString &familyTemplate) const
{
    QStringList candidates;
    QString family = familyTemplate.trimmed();
    // Over plain http every observer on the network would learn the area
    // being viewed: the family's server is asked over https instead (a
    // server on this computer is seen by no one).
    if (family.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !isLoopback(templateUrl(family)))
        family = QStringLiteral("https://") + family.mid(7);
    // Only a web address: a "file:" or other template from the service must
    // never make the program read local files.
    if (!family.isEmpty() && family.contains(u"{z}") && isWebAddress(templateUrl(family)))
        candidates << family;
    // A family template equal to a built-in one keeps its place at the front and is skipped here.
    for (const QString &builtIn : m_builtIn) {
        if (!candidates.contains(builtIn))
            candidates << builtIn;
    }
    return candidates;
}

QString TileSources::currentTileTemplate(const QString &familyTemplate) const
{
    const QStringList candidates = tileTemplateCandidates(familyTemplate);
    for (const QString &candidate : candidates) {
        if (!m_failed.contains(candidate))
            return candidate;
    }
    // value(0) yields an empty string, not an out-of-range access, if there are no candidates.
    return candidates.value(0);
}

TileAttribution TileSources::tileAttribution(const QString &tileTemplate) const
{
    const qsizetype row = m_builtIn.indexOf(tileTemplate);
    // A list longer than kRows may be passed to the constructor; its extra templates are named by
    // their host below.
    if (row >= 0 && row < kRowCount)
        return {QString::fromLatin1(kRows[row].name), kRows[row].link};
    const QUrl url = templateUrl(tileTemplate);
    const QString host = url.isValid() ? url.host() : QString();
    if (host.isEmpty())
        return {};
    return {host.contains(u"arcgis") ? QStringLiteral("Esri") : host, QStringLiteral("https://") + host};
}

QList<TileAttribution> TileSources::attributionEntries(const QString &tileTemplate) const
{
    QList<TileAttribution> entries{{QStringLiteral("OpenStreetMap contributors"), kOsmCopyright}};
    const TileAttribution source = tileAttribution(tileTemplate);
    if (!source.name.isEmpty() && source.name != u"OpenStreetMap")
        entries << source;
    return entries;
}

void TileSources::onTileError(const QString &tileTemplate)
{
    const QDateTime now = m_clock();
    // The gap is measured from the latest error, so errors at 0, 100 and 200 seconds do not
    // restart the delays, while a silence of 121 seconds does. The error counts are not touched.
    if (m_lastTileError.secsTo(now) > kResetAfterSeconds)
        m_retryAttempt = 0;
    m_lastTileError = now;

    const int count = ++m_errorCounts[tileTemplate];
    if (count < kErrorsToGiveUp) {
        scheduleRetry();
        return;
    }
    QSet<QString> failed = m_failed;
    failed.insert(tileTemplate);
    // Only the built-in templates are asked about, but clearing the set also gives the family's
    // template another chance.
    const bool allBuiltInFailed = std::all_of(m_builtIn.begin(), m_builtIn.end(),
                                              [&failed](const QString &t) { return failed.contains(t); });
    if (allBuiltInFailed) {
        failed.clear();
        m_errorCounts.clear();
        scheduleRetry();
    }
    // Late errors of a template already given up change nothing and send no signal. The member is
    // updated before the signal because TileLayerBinding reads it back while handling it.
    if (failed != m_failed) {
        m_failed = failed;
        qCInfo(lcTiles) << "tile sources given up:" << m_failed.size();
        Q_EMIT failedTileTemplatesChanged();
    }
}

void TileSources::scheduleRetry()
{
    // A burst of failing tiles shares one pending retry and lengthens the delay only once.
    if (m_timer->isActive())
        return;
    // Successive delays are 3, 6, 12, 24 and 48 seconds; attempt 5 would give 96 and is held at
    // 60, where the delay stays.
    const int seconds = std::clamp(3 << m_retryAttempt, 3, 60);
    if (m_retryAttempt < kMaxRetryAttempt)
        ++m_retryAttempt;
    m_timer->start(std::chrono::seconds(seconds), [this] {
        // Raised before the signal, since listeners build the new layer identity from it.
        ++m_generation;
        Q_EMIT tileGenerationChanged();
    });
}
