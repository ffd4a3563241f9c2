#include "app/live/file_browser_entries.h"

#include "app/kit/formatting.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>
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

// A name lower-cased as QString::toLower does it, with a quick path for the
// plain ASCII names most folders hold.
QString lowerName(const QString &name)
{
    bool upper = false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toLower();
        upper = upper || (u >= u'A' && u <= u'Z');
    }
    if (!upper)
        return name;
    QString lower = name;
    for (QChar &c : lower) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    }
    return lower;
}

// What the order reads of an entry, worked out once before sorting: the
// number it is ordered by (newest: the time, largest: a file's size; the
// greater first) and the first twelve code units of its lower-cased name,
// packed so that comparing the packs compares those units. Names that agree
// there are compared in full; equal entries keep their listed order.
struct SortKey {
    std::array<quint64, 3> head{};
    qint64 primary = 0;
    quint32 index = 0;
    bool isDir = false;
};

constexpr int kHeadUnits = 4; // per pack

SortKey sortKeyOf(const RemoteFileEntry &e, const QString &lowered, FsSort sort, quint32 index)
{
    SortKey key;
    key.isDir = e.isDir;
    key.index = index;
    if (sort == FsSort::newest)
        key.primary = e.modified.value_or(0);
    else if (sort == FsSort::largest && !e.isDir)
        key.primary = e.size;
    const qsizetype n = std::min<qsizetype>(lowered.size(), qsizetype(key.head.size()) * kHeadUnits);
    for (qsizetype i = 0; i < n; ++i) {
        const int shift = 16 * (kHeadUnits - 1 - int(i % kHeadUnits));
        key.head[size_t(i / kHeadUnits)] |= quint64(lowered.at(i).unicode()) << shift;
    }
    return key;
}

// Folders first, then the greater number, then the name by character
// codes: below zero when `a` comes first, zero when neither does.
int compareKeys(const SortKey &a, const SortKey &b, const std::vector<QString> &lowered)
{
    if (a.isDir != b.isDir)
        return a.isDir ? -1 : 1;
    if (a.primary != b.primary)
        return a.primary > b.primary ? -1 : 1;
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    return QtPrivate::compareStrings(lowered[a.index], lowered[b.index], Qt::CaseSensitive);
}

} // namespace

bool compareEntries(const RemoteFileEntry &a, const RemoteFileEntry &b, FsSort sort)
{
    const std::vector<QString> lowered{lowerName(a.name), lowerName(b.name)};
    return compareKeys(sortKeyOf(a, lowered[0], sort, 0), sortKeyOf(b, lowered[1], sort, 1), lowered) < 0;
}

QList<RemoteFileEntry> sortEntries(QList<RemoteFileEntry> entries, FsSort sort)
{
    // Every key is worked out once, not at each comparison, and the sort
    // moves small keys rather than entries: a folder of tens of thousands
    // of entries sorts in a few milliseconds.
    std::vector<QString> lowered;
    lowered.reserve(size_t(entries.size()));
    std::vector<SortKey> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        lowered.push_back(lowerName(entries.at(i).name));
        keys.push_back(sortKeyOf(entries.at(i), lowered.back(), sort, quint32(i)));
    }
    std::sort(keys.begin(), keys.end(), [&lowered](const SortKey &a, const SortKey &b) {
        const int c = compareKeys(a, b, lowered);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    QList<RemoteFileEntry> sorted;
    sorted.reserve(entries.size());
    // The caller's list is copied from when it shares it, else moved from.
    const bool own = entries.isDetached();
    for (const SortKey &k : keys) {
        if (own)
            sorted.append(std::move(entries[k.index]));
        else
            sorted.append(entries.at(k.index));
    }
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
