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

// A name lower-cased as QString::toLower does it: the name itself when it is
// already (most are), else the lowered text kept in `store`. Plain ASCII
// names take a quick path.
QStringView lowerName(const QString &name, std::vector<QString> &store)
{
    char16_t all = 0;
    bool upper = false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        all |= u;
        upper |= char16_t(u - u'A') < 26;
    }
    const bool ascii = all < 0x80;
    if (ascii && !upper)
        return name;
    QString lower;
    if (ascii) {
        lower = name;
        for (QChar &c : lower) {
            if (c.unicode() >= u'A' && c.unicode() <= u'Z')
                c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
        }
    } else {
        lower = name.toLower();
        if (lower.constData() == name.constData())
            return name;
    }
    store.push_back(std::move(lower));
    return store.back();
}

// What the order reads of an entry, worked out once before sorting: the
// number it is ordered by (newest: the time, largest: a file's size; the
// greater first) and the first twelve code units of its lower-cased name in
// three packs, so that comparing the packs compares those units. Names that
// agree there are compared in full; equal entries keep their listed order.
// Folders are set apart first, so the comparisons never look at that.
struct SortKey {
    qint64 number = 0;
    quint64 head[3] = {0, 0, 0};
    int index = 0;
    bool isDir = false;
};

constexpr int kPackUnits = 4;

void packHead(QStringView name, quint64 (&head)[3])
{
    char16_t units[3 * kPackUnits] = {};
    std::copy_n(name.utf16(), std::min<qsizetype>(name.size(), 3 * kPackUnits), units);
    for (int p = 0; p < 3; ++p) {
        const char16_t *u = units + p * kPackUnits;
        head[p] = quint64(u[0]) << 48 | quint64(u[1]) << 32 | quint64(u[2]) << 16 | quint64(u[3]);
    }
}

template <bool ByNumber>
struct KeyOrder {
    const QStringView *names;
    bool operator()(const SortKey &a, const SortKey &b) const
    {
        if constexpr (ByNumber) {
            if (a.number != b.number)
                return a.number > b.number;
        }
        for (int i = 0; i < 3; ++i) {
            if (a.head[i] != b.head[i])
                return a.head[i] < b.head[i];
        }
        const int byName = QtPrivate::compareStrings(names[a.index], names[b.index], Qt::CaseSensitive);
        return byName != 0 ? byName < 0 : a.index < b.index;
    }
};

template <bool ByNumber, typename It>
void sortKeys(It first, It last, const QStringView *names)
{
    std::sort(first, last, KeyOrder<ByNumber>{names});
}

} // namespace

bool compareEntries(const RemoteFileEntry &a, const RemoteFileEntry &b, FsSort sort)
{
    const QList<int> order = sortedOrder({a, b}, sort);
    if (order.first() != 0)
        return false;
    // Equal entries keep their order, so `a` first says nothing yet.
    return sortedOrder({b, a}, sort).first() == 1;
}

QList<int> sortedOrder(const QList<RemoteFileEntry> &entries, FsSort sort)
{
    const qsizetype n = entries.size();
    // Reserved: the views below point into these texts.
    std::vector<QString> lowered;
    lowered.reserve(size_t(n));
    const size_t count = size_t(n);
    std::vector<QStringView> names(count);
    std::vector<SortKey> keys(count);
    for (qsizetype i = 0; i < n; ++i) {
        const RemoteFileEntry &e = entries.at(i);
        names[size_t(i)] = lowerName(e.name, lowered);
        SortKey &key = keys[size_t(i)];
        key.index = int(i);
        key.isDir = e.isDir;
        if (sort == FsSort::newest)
            key.number = e.modified.value_or(0);
        else if (sort == FsSort::largest && !e.isDir)
            key.number = e.size;
        packHead(names[size_t(i)], key.head);
    }
    const auto files = std::partition(keys.begin(), keys.end(), [](const SortKey &k) { return k.isDir; });
    const QStringView *byIndex = names.data();
    if (sort == FsSort::newest)
        sortKeys<true>(keys.begin(), files, byIndex);
    else
        sortKeys<false>(keys.begin(), files, byIndex);
    if (sort == FsSort::name)
        sortKeys<false>(files, keys.end(), byIndex);
    else
        sortKeys<true>(files, keys.end(), byIndex);
    QList<int> order;
    order.reserve(n);
    for (const SortKey &k : keys)
        order.append(k.index);
    return order;
}

QList<RemoteFileEntry> sortEntries(QList<RemoteFileEntry> entries, FsSort sort)
{
    const QList<int> order = sortedOrder(entries, sort);
    QList<RemoteFileEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(entries.at(i));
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
