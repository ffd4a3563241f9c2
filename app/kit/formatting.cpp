/*
 * Turns raw numbers, times and dates into the short texts that screens show, and reads a date back
 * from text. Clock-like texts are put together here from padded digits, while worded ones come
 * from a lookup by key, with the numbers passed as named values. The functions ending in "In" take
 * the language as an argument, and their shorter namesakes pass one on to them.
 */
#include "app/kit/formatting.h"

#include "app/l10n/current_catalogue.h"

#include <cmath>

namespace {

QString pad2(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Division and remainder as the screens expect them: the quotient truncates
// toward zero, the remainder is never negative.
qint64 floorMod(qint64 a, qint64 b)
{
    // In C++ the remainder takes the sign of the dividend: -5 % 60 is -5, and adding 60 gives 55.
    // This relies on b being positive.
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

QString formatByteSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // The bound on unit keeps the index inside units, whose last entry is 3.
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    QString number;
    // 1572864 bytes come here as 1.5 with unit 1 and read "1,5 MB"; 2048 bytes stay at unit 0 and
    // read "2 KB" without a decimal.
    if (unit == 0 || value >= 100.0)
        number = QString::number(qint64(std::round(value)));
    else
        number = QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString formatDistance(double metres)
{
    // NaN compares false with everything, so without this test it would fall through to the
    // kilometre branch.
    if (std::isnan(metres))
        return QStringLiteral("0 m");
    if (metres < 1000.0)
        return QString::number(qint64(std::round(metres))) + QStringLiteral(" m");
    const double km = metres / 1000.0;
    // The decimal goes from 10 km on: 1234 m reads "1.2 km" and 12345 m reads "12 km".
    return QString::number(km, 'f', metres < 10000.0 ? 1 : 0) + QStringLiteral(" km");
}

QString formatTwoDigits(int n)
{
    return pad2(n);
}

QString formatClockTime(const QDateTime &instant)
{
    const QTime t = instant.toLocalTime().time();
    return pad2(t.hour()) + QLatin1Char(':') + pad2(t.minute());
}

QString formatTimeAgo(const QDateTime &instant, const ScreenTextLookup &texts, const QDateTime &now)
{
    const qint64 elapsedMs = instant.msecsTo(now);
    // Each unit is divided from the milliseconds and cut, not rounded: 90 minutes read as 1 hour
    // and 47 hours as 1 day. An instant later than now gives no positive count and reads as
    // "justNow".
    const qint64 minutes = elapsedMs / 60000;
    if (minutes < 1)
        return texts(QStringLiteral("justNow"), {});
    if (minutes < 60)
        return texts(QStringLiteral("minAgo"), {{QStringLiteral("n"), QString::number(minutes)}});
    const qint64 hours = elapsedMs / 3600000;
    if (hours > 23)
        return texts(QStringLiteral("dayAgo"),
                     {{QStringLiteral("n"), QString::number(elapsedMs / 86400000)}});
    return texts(QStringLiteral("hourAgo"), {{QStringLiteral("n"), QString::number(hours)}});
}

QString formatShortDurationIn(const QString &languageCode, int minutes)
{
    if (minutes < 60)
        return lookupSharedTextIn(languageCode, QStringLiteral("min"),
                                  {{QStringLiteral("n"), QString::number(minutes)}});
    // 125 minutes split into h = 2 and m = 5 and use "hourMin"; 120 leave m = 0 and use "hour", so
    // no zero minutes are shown.
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (m == 0)
        return lookupSharedTextIn(languageCode, QStringLiteral("hour"),
                                  {{QStringLiteral("h"), QString::number(h)}});
    return lookupSharedTextIn(languageCode, QStringLiteral("hourMin"),
                              {{QStringLiteral("h"), QString::number(h)},
                               {QStringLiteral("m"), QString::number(m)}});
}

QString formatShortDuration(int minutes)
{
    return formatShortDurationIn(appLanguageCode(), minutes);
}

QString formatIsoDate(const QDate &date)
{
    // The padding keeps the width fixed: 5 March 2024 gives "2024-03-05". An invalid QDate has
    // zero fields and gives "0000-00-00".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString formatMinutesCompactIn(const QString &languageCode, int minutes)
{
    const qint64 h = minutes / 60;
    const qint64 m = floorMod(minutes, 60);
    if (languageCode == u"vi") {
        if (minutes < 60)
            return QString::number(minutes) + QLatin1Char('p');
        if (m == 0)
            return QString::number(h) + QLatin1Char('g');
        return QString::number(h) + QLatin1Char('g') + pad2(m);
    }
    return QString::number(h) + QLatin1Char(':') + pad2(m);
}

QString formatMinutesCompact(int minutes)
{
    return formatMinutesCompactIn(currentLanguageCode(), minutes);
}

QString formatTimeOfDay(int minutesSinceMidnight)
{
    // Hours are not wrapped at midnight, so 1440, the end of the day, gives "24:00" and not
    // "00:00".
    return pad2(minutesSinceMidnight / 60) + QLatin1Char(':') + pad2(floorMod(minutesSinceMidnight, 60));
}

std::optional<QDate> parseDayMonthYear(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // Empty parts are kept by split(), so "1//2024" passes the count of three and is refused by
    // toInt() instead. Blanks around a part are allowed.
    const QStringList parts = text->split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = parts[2].trimmed().toInt(&okYear, 10);
    const int month = parts[1].trimmed().toInt(&okMonth, 10);
    const int day = parts[0].trimmed().toInt(&okDay, 10);
    if (!okYear || !okMonth || !okDay)
        return std::nullopt;
    // The month must be in range before the table below is read, since month - 1 is its index.
    if (year <= 0 || month < 1 || month > 12 || day <= 0)
        return std::nullopt;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years and 1900 is not, so "29/2/1900" is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int inMonth = (month == 2 && leap) ? 29 : days[month - 1];
    if (day > inMonth)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString webFilterLevelLabel(WebFilterLevel level)
{
    const S &texts = currentTexts();
    switch (level) {
    case WebFilterLevel::light:
        return texts.webFilterLight();
    case WebFilterLevel::moderate:
        return texts.webFilterModerate();
    case WebFilterLevel::strict:
        return texts.webFilterStrict();
    default:
        return texts.rulesCustom();
    }
}
