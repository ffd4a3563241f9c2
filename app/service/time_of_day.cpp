#include "app/service/time_of_day.h"

#include "app/service/record_error.h"

namespace {

[[noreturn]] void invalidTime(QStringView text)
{
    throw RecordFormatError(QStringLiteral("Giờ không hợp lệ: ") + text.toString());
}

int decimalPart(QStringView part, QStringView text)
{
    // One or two plain digits, the usual form, read directly.
    if (!part.isEmpty() && part.size() <= 2) {
        int value = 0;
        bool digits = true;
        for (QChar c : part) {
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return value;
    }
    // More than two characters is no hour or minute ("007"), whatever it
    // reads as.
    if (part.size() > 2)
        invalidTime(text);
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    if (!ok)
        throw RecordFormatError(QStringLiteral("Invalid number: \"%1\"").arg(part));
    // The number reader also takes a sign and blanks ("+7", " 7", "-0"),
    // which no time of day is written with.
    if (part.front() == u'+' || part.front() == u'-' || part.front().isSpace() || part.back().isSpace())
        invalidTime(text);
    return value;
}

} // namespace

TimeOfDay TimeOfDay::parse(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0 || text.indexOf(u':', colon + 1) >= 0)
        invalidTime(text);
    const int hour = decimalPart(text.left(colon), text);
    const int minute = decimalPart(text.mid(colon + 1), text);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        invalidTime(text);
    return TimeOfDay{hour * 60 + minute};
}

QString TimeOfDay::toString() const
{
    const QChar zero(u'0');
    return QStringLiteral("%1:%2").arg(hour(), 2, 10, zero).arg(minute(), 2, 10, zero);
}

TimeOfDay parseTimeOfDay(QStringView text)
{
    return TimeOfDay::parse(text);
}
