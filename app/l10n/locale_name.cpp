/*
 * Splits locale names into language, script and country, and replaces deprecated language codes.
 * parse does the splitting for text and QLocale input alike. The language field keeps the code as
 * written, in lower case; the replacement happens in languageCode, which toString also uses.
 * canonicalLocaleName stands apart: it works on the raw text by character position and replaces no
 * deprecated codes.
 */
#include "app/l10n/locale_name.h"

#include <QHash>
#include <QStringList>

namespace {

// Deprecated language subtags and their preferred values (IANA language
// subtag registry), as the UI toolkit normalises them.
const QHash<QString, QString> &deprecatedLanguageCodes()
{
    // Built once on the first call and only read afterwards.
    static const QHash<QString, QString> codes = [] {
        static const char *const pairs[][2] = {
            {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"},
            {"adp", "dz"},  {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"},
            {"cjr", "mom"}, {"cka", "cmr"}, {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"},
            {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"}, {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"},
            {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"}, {"kgc", "tdf"}, {"kgh", "kml"},
            {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"}, {"kxe", "tvd"},
            {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
            {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"},
            {"oun", "vaj"}, {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"},
            {"pry", "prt"}, {"puz", "pub"}, {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"},
            {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"}, {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"},
            {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"}, {"xia", "acn"}, {"xkh", "waw"},
            {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"}, {"yuu", "yug"},
        };
        QHash<QString, QString> map;
        for (const auto &pair : pairs)
            map.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return map;
    }();
    return codes;
}

// Accepts four letters in any case; parse then turns "hant" or "HANT" into "Hant".
bool isScript(QStringView part)
{
    if (part.size() != 4)
        return false;
    for (QChar c : part)
        if (!c.isLetter())
            return false;
    return true;
}

// Accepts two letters or three digits, so "TW" and "419" pass and a three-letter part does not.
bool isCountry(QStringView part)
{
    if (part.size() == 2) {
        for (QChar c : part)
            if (!c.isLetter())
                return false;
        return true;
    }
    if (part.size() == 3) {
        for (QChar c : part)
            if (!c.isDigit())
                return false;
        return true;
    }
    return false;
}

} // namespace

LocaleName LocaleName::parse(QStringView name)
{
    LocaleName result;
    // Both separators count alike and empty pieces are dropped, so "zh-Hant__TW" gives "zh",
    // "Hant" and "TW". A text of separators alone leaves no pieces and returns three empty fields.
    QStringList pieces = name.toString().replace(u'-', u'_').split(u'_', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return result;
    result.language = pieces.takeFirst().toLower();
    // Script is tried before country, each on the piece now in front. In "zh_TW" the piece "TW" is
    // not four letters, so script stays empty and "TW" is still there for the country check. In
    // "de_DE_1996" the last piece is left unread.
    if (!pieces.isEmpty() && isScript(pieces.first())) {
        const QString script = pieces.takeFirst().toLower();
        result.script = script.left(1).toUpper() + script.mid(1);
    }
    if (!pieces.isEmpty() && isCountry(pieces.first()))
        result.country = pieces.takeFirst().toUpper();
    return result;
}

LocaleName LocaleName::of(const QLocale &locale)
{
    return parse(locale.bcp47Name());
}

QString LocaleName::languageCode() const
{
    // A code without an entry in the table comes back unchanged, including an empty one.
    return deprecatedLanguageCodes().value(language, language);
}

QString LocaleName::toString() const
{
    QStringList parts{languageCode()};
    if (!script.isEmpty())
        parts.append(script);
    if (!country.isEmpty())
        parts.append(country);
    return parts.join(u'_');
}

QString canonicalLocaleName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("en_US");
    if (name == u"C")
        return QStringLiteral("en_ISO");
    // Also keeps the reads at index 2 and 3 below within the text.
    if (name.size() < 5)
        return name;
    qsizetype separator = -1;
    // Index 2 is tried first, for two-letter languages such as "pt_BR"; index 3 serves
    // three-letter ones such as "fil-PH".
    for (qsizetype at : {2, 3}) {
        if (name.at(at) == u'-' || name.at(at) == u'_') {
            separator = at;
            break;
        }
    }
    if (separator < 0)
        return name;
    const QString language = name.left(separator);
    QString region = name.mid(separator + 1);
    // "pt-br" becomes "pt_BR", while in "zh_Hant_TW" the region is "Hant_TW", longer than 3, and
    // keeps its case.
    if (region.size() <= 3)
        region = region.toUpper();
    return language + u'_' + region;
}
