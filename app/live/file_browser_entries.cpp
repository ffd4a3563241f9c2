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

// An entry being sorted: what it is ordered by at this step, and its place
// in the listing. Sorting moves these small items, never the entries.
struct Item {
    quint64 key = 0;
    quint32 index = 0;
};

constexpr int kDigitBits = 11;
constexpr quint64 kDigitMask = (quint64(1) << kDigitBits) - 1;
// Runs this short are sorted by comparing the names' remaining units.
constexpr size_t kShortRun = 16;
// Units of a name packed into one key, each as its code plus one in 17
// bits, 0 past the end: keys order as the units do, a shorter name first.
constexpr int kKeyUnits = 3;

// Sorts by key, equal keys keeping their order (a least-significant-digit
// radix sort); passes over a digit that no two keys differ in are skipped.
void radixSort(Item *items, size_t n, Item *scratch)
{
    // Below this a pass's table costs more than comparing.
    if (n < 512) {
        std::sort(items, items + n, [](const Item &a, const Item &b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
        return;
    }
    quint64 any = 0;
    quint64 every = ~quint64(0);
    for (size_t i = 0; i < n; ++i) {
        any |= items[i].key;
        every &= items[i].key;
    }
    const quint64 varying = any ^ every;
    Item *from = items;
    Item *to = scratch;
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        if (((varying >> shift) & kDigitMask) == 0)
            continue;
        size_t starts[kDigitMask + 2] = {};
        for (size_t i = 0; i < n; ++i)
            ++starts[((from[i].key >> shift) & kDigitMask) + 1];
        for (size_t d = 1; d <= kDigitMask + 1; ++d)
            starts[d] += starts[d - 1];
        for (size_t i = 0; i < n; ++i)
            to[starts[(from[i].key >> shift) & kDigitMask]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
}

quint64 nameKey(QStringView name, qsizetype at)
{
    quint64 key = 0;
    for (int u = 0; u < kKeyUnits; ++u) {
        const qsizetype i = at + u;
        key = key << 17 | (i < name.size() ? quint64(name.at(i).unicode()) + 1 : 0);
    }
    return key;
}

// Sorts items whose names agree in their first `depth` units by the rest
// of their names, equal names keeping their order: the units the names all
// share are passed over, the next few sort them at once, and each run that
// agrees in those is sorted the same way by what follows.
void sortByName(Item *items, size_t n, qsizetype depth, const QStringView *names, Item *scratch)
{
    if (n < 2)
        return;
    if (n <= kShortRun) {
        std::sort(items, items + n, [names, depth](const Item &a, const Item &b) {
            const int byName = QtPrivate::compareStrings(names[a.index].mid(depth), names[b.index].mid(depth), Qt::CaseSensitive);
            return byName != 0 ? byName < 0 : a.index < b.index;
        });
        return;
    }
    const QStringView first = names[items[0].index];
    qsizetype common = first.size();
    for (size_t i = 1; i < n && common > depth; ++i) {
        const QStringView other = names[items[i].index];
        const qsizetype end = std::min(common, other.size());
        qsizetype at = depth;
        while (at < end && other.at(at) == first.at(at))
            ++at;
        common = at;
    }
    depth = common;
    for (size_t i = 0; i < n; ++i)
        items[i].key = nameKey(names[items[i].index], depth);
    radixSort(items, n, scratch);
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && items[end].key == items[start].key)
            ++end;
        // Names that ended within the key are the same name: listed order.
        const bool longer = (items[start].key & 0x1FFFF) != 0;
        if (end - start > 1 && longer)
            sortByName(items + start, end - start, depth + kKeyUnits, names, scratch);
        start = end;
    }
}

// The greater number first, then by name, equal entries in listed order.
void sortByNumber(Item *items, size_t n, const std::vector<qint64> &numbers, const QStringView *names, Item *scratch)
{
    for (size_t i = 0; i < n; ++i)
        items[i].key = ~(quint64(numbers[items[i].index]) ^ (quint64(1) << 63));
    radixSort(items, n, scratch);
    for (size_t start = 0; start < n;) {
        size_t end = start + 1;
        while (end < n && items[end].key == items[start].key)
            ++end;
        sortByName(items + start, end - start, 0, names, scratch);
        start = end;
    }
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
    const size_t n = size_t(entries.size());
    // Reserved: the views below point into these texts.
    std::vector<QString> lowered;
    lowered.reserve(n);
    std::vector<QStringView> names(n);
    std::vector<qint64> numbers(sort == FsSort::name ? 0 : n);
    // Folders first, each part in listed order.
    std::vector<Item> items(n);
    size_t folders = 0;
    for (size_t i = 0; i < n; ++i)
        folders += entries.at(qsizetype(i)).isDir ? 1 : 0;
    size_t nextFolder = 0;
    size_t nextFile = folders;
    for (size_t i = 0; i < n; ++i) {
        const RemoteFileEntry &e = entries.at(qsizetype(i));
        names[i] = lowerName(e.name, lowered);
        if (sort == FsSort::newest)
            numbers[i] = e.modified.value_or(0);
        else if (sort == FsSort::largest && !e.isDir)
            numbers[i] = e.size;
        items[e.isDir ? nextFolder++ : nextFile++].index = quint32(i);
    }
    std::vector<Item> scratch(n);
    Item *all = items.data();
    // Folders by their time for the newest, else by name; files by the sort.
    if (sort == FsSort::newest)
        sortByNumber(all, folders, numbers, names.data(), scratch.data());
    else
        sortByName(all, folders, 0, names.data(), scratch.data());
    if (sort == FsSort::name)
        sortByName(all + folders, n - folders, 0, names.data(), scratch.data());
    else
        sortByNumber(all + folders, n - folders, numbers, names.data(), scratch.data());
    QList<int> order;
    order.reserve(qsizetype(n));
    for (const Item &item : items)
        order.append(int(item.index));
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
