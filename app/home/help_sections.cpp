#include "app/home/how_to_use_page.h"

#include "app/l10n/text_tables.h"

namespace {

// The child program's download page and the web filter's example site.
const QString kDownload = QStringLiteral("tarnevoltlumen.com/download");
const QString kVideoSite = QStringLiteral("youtube.com");

// The cards in order: icon, key prefix in tables/how_to_use.json, steps.
struct SectionShape {
    const char16_t *icon;
    const char *id;
    int steps;
};
constexpr SectionShape kSections[] = {
    {u"➕", "add", 3}, {u"⏱", "time", 3}, {u"🌐", "web", 3}, {u"📷", "camera", 3}, {u"🖥", "control", 3}, {u"👪", "family", 2},
};

QList<HelpSection> sectionsIn(const QString &languageCode)
{
    const TextTable &table = textTables::howToUse();
    const PlaceholderValues sites{{QStringLiteral("downloadSite"), kDownload}, {QStringLiteral("videoSite"), kVideoSite}};
    QList<HelpSection> sections;
    for (const SectionShape &shape : kSections) {
        const QString id = QLatin1String(shape.id);
        HelpSection section{QString::fromUtf16(shape.icon), table.textIn(languageCode, id + QStringLiteral(".title")), {}};
        for (int i = 1; i <= shape.steps; ++i)
            section.steps.append(table.textIn(languageCode, id + QLatin1Char('.') + QString::number(i), sites));
        sections.append(section);
    }
    return sections;
}

} // namespace

const QList<HelpSection> &helpSections(const QString &languageCode)
{
    static const QList<HelpSection> en = sectionsIn(QStringLiteral("en"));
    static const QList<HelpSection> vi = sectionsIn(QStringLiteral("vi"));
    return languageCode == QLatin1String("vi") ? vi : en;
}
