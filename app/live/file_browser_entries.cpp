#include "app/live/file_browser_entries.h"

#include "app/kit/formatting.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

QString toString(FsSort sort)
{
    switch (sort) {
    case FsSort::name:
        return QStringLiteral("FsSort.name");
    case FsSort::newest:
        return QStringLiteral("FsSort.newest");
    case FsSort::largest:
        break;
    }
    return QStringLiteral("FsSort.largest");
}

QString sortTextKey(FsSort sort)
{
    return QStringLiteral("s.") + toString(sort).section(QLatin1Char('.'), 1);
}

FileTypeIcon fileTypeIcon(const RemoteFileEntry &entry)
{
    if (entry.isDir)
        return FileTypeIcon::folder;
    const QString lower = entry.name.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : lower.mid(dot + 1);
    struct Group {
        QStringList extensions;
        FileTypeIcon icon;
    };
    static const QList<Group> groups{
        {{"jpg", "jpeg", "png", "gif", "webp", "heic", "bmp"}, FileTypeIcon::image},
        {{"mp4", "mov", "mkv", "avi", "3gp", "webm"}, FileTypeIcon::video},
        {{"mp3", "m4a", "wav", "aac", "ogg", "flac"}, FileTypeIcon::audio},
        {{"pdf"}, FileTypeIcon::pdf},
        {{"doc", "docx", "odt", "rtf", "txt", "pages"}, FileTypeIcon::text},
        {{"xls", "xlsx", "csv", "ods", "numbers"}, FileTypeIcon::spreadsheet},
        {{"ppt", "pptx", "odp", "key"}, FileTypeIcon::presentation},
        {{"zip", "rar", "7z", "tar", "gz"}, FileTypeIcon::archive},
        {{"apk", "exe", "msi", "dmg"}, FileTypeIcon::package},
    };
    if (!ext.isEmpty()) {
        for (const Group &g : groups) {
            if (g.extensions.contains(ext))
                return g.icon;
        }
    }
    return FileTypeIcon::generic;
}

QString toString(FileTypeIcon icon)
{
    static const char *names[] = {"folder", "image", "video", "audio", "pdf", "text", "spreadsheet",
                                  "presentation", "archive", "package", "generic"};
    return QString::fromLatin1(names[int(icon)]);
}

QString fileTypeGlyph(FileTypeIcon icon)
{
    static const char16_t *glyphs[] = {u"📁", u"🖼", u"🎬", u"🎵", u"📕", u"📄", u"📊", u"📽", u"🗜", u"📦", u"📃"};
    return QString::fromUtf16(glyphs[int(icon)]);
}

QString folderTitle(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.last();
}

namespace {

// What the order reads of an entry, with its name lower-cased once.
struct SortKey {
    bool isDir;
    QString name;
    qint64 modified;
    qint64 size;
    static SortKey of(const RemoteFileEntry &e) { return {e.isDir, e.name.toLower(), e.modified.value_or(0), e.size}; }
};

bool before(const SortKey &a, const SortKey &b, FsSort sort)
{
    if (a.isDir != b.isDir)
        return a.isDir;
    switch (sort) {
    case FsSort::name:
        break;
    case FsSort::newest:
        if (a.modified != b.modified)
            return a.modified > b.modified;
        break;
    case FsSort::largest:
        if (!a.isDir && a.size != b.size)
            return a.size > b.size;
        break;
    }
    return a.name < b.name;
}

} // namespace

bool compareEntries(const RemoteFileEntry &a, const RemoteFileEntry &b, FsSort sort)
{
    return before(SortKey::of(a), SortKey::of(b), sort);
}

QList<RemoteFileEntry> sortEntries(QList<RemoteFileEntry> entries, FsSort sort)
{
    // Each name is lower-cased once, not at every comparison: a folder of
    // tens of thousands of entries sorts in a few milliseconds.
    std::vector<std::pair<SortKey, qsizetype>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.emplace_back(SortKey::of(entries.at(i)), i);
    std::stable_sort(keyed.begin(), keyed.end(), [sort](const auto &a, const auto &b) { return before(a.first, b.first, sort); });
    QList<RemoteFileEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto &k : keyed)
        sorted.append(std::move(entries[k.second]));
    return sorted;
}

QString entryDetailsText(const RemoteFileEntry &entry)
{
    QString time;
    if (entry.modified) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(*entry.modified).toLocalTime();
        const QDate d = local.date();
        time = QStringLiteral("%1/%2/%3 %4:%5")
                   .arg(d.day(), 2, 10, QLatin1Char('0'))
                   .arg(d.month(), 2, 10, QLatin1Char('0'))
                   .arg(d.year())
                   .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                   .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    }
    if (entry.isDir)
        return time;
    const QString size = formatByteSize(entry.size);
    return time.isEmpty() ? size : size + QStringLiteral(" · ") + time;
}
