/*
 * Compares typed words by their plain Latin form. foldForTypedMatch looks up each code point in a
 * table built on first use, upper-cases it and drops what isn't a Latin capital or digit;
 * matchesDeleteWord then compares the whole result. For example, "xóa!" becomes "XOA".
 */
#include "app/kit/typed_match.h"

#include <QHash>

namespace {

const QHash<char32_t, char32_t> &lookAlikes()
{
    static const QHash<char32_t, char32_t> table = [] {
        QHash<char32_t, char32_t> map;
        // The 66 Vietnamese vowels with a diacritic, by base letter.
        const struct {
            char16_t base;
            const char16_t *letters;
        } vowels[] = {
            {u'a', u"àáảãạăằắẳẵặâầấẩẫậ"}, {u'e', u"èéẻẽẹêềếểễệ"}, {u'i', u"ìíỉĩị"},
            {u'o', u"òóỏõọôồốổỗộơờớởỡợ"}, {u'u', u"ùúủũụưừứửữự"}, {u'y', u"ỳýỷỹỵ"},
        };
        for (const auto &vowel : vowels) {
            for (const char16_t *c = vowel.letters; *c; ++c) {
                map.insert(*c, vowel.base);
                // Capitals get entries of their own, because the lookup happens before
                // upper-casing.
                map.insert(QChar(*c).toUpper().unicode(), QChar(vowel.base).toUpper().unicode());
            }
        }
        map.insert(u'đ', u'd');
        map.insert(u'Đ', u'D');
        const char16_t *cyrillicCapitals = u"АВЕКМНОРСТХ";
        const char16_t *latinForCyrillicCapitals = u"ABEKMHOPCTX";
        // The two strings are paired by index, so they must keep the same length and order; the
        // same holds for the pairs below.
        for (int i = 0; cyrillicCapitals[i]; ++i)
            map.insert(cyrillicCapitals[i], latinForCyrillicCapitals[i]);
        const char16_t *cyrillicSmall = u"аеорсх";
        const char16_t *latinForCyrillicSmall = u"aeopcx";
        for (int i = 0; cyrillicSmall[i]; ++i)
            map.insert(cyrillicSmall[i], latinForCyrillicSmall[i]);
        const char16_t *greekCapitals = u"ΑΒΕΗΙΚΜΝΟΡΤΧΥΖ";
        const char16_t *latinForGreek = u"ABEHIKMNOPTXYZ";
        for (int i = 0; greekCapitals[i]; ++i)
            map.insert(greekCapitals[i], latinForGreek[i]);
        return map;
    }();
    return table;
}

} // namespace

QString foldForTypedMatch(const QString &text)
{
    QString folded;
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        const char32_t plain = lookAlikes().value(cp, cp);
        const QString upper = QString::fromUcs4(&plain, 1).toUpper();
        // Some letters upper-case to more than one unit, as "ß" does to "SS", and are dropped
        // whole.
        if (upper.size() != 1)
            continue;
        const QChar c = upper.at(0);
        // This also drops combining marks, so an "o" followed by a separate accent still folds to
        // "O".
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            folded.append(c);
    }
    return folded;
}

bool matchesDeleteWord(const QString &text)
{
    const QString folded = foldForTypedMatch(text);
    return folded == u"XOA" || folded == u"XOAS" || folded == u"XOA1" || folded == u"DELETE";
}
