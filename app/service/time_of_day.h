#pragma once

#include <QString>
#include <QStringView>

#include <compare>

// A time of the day as minutes since midnight (0 to 1439), used by
// schedules, time windows and overrides. Its text form is "HH:mm".
struct TimeOfDay {
    int minutes = 0;

    int hour() const { return minutes / 60; }
    int minute() const { return minutes % 60; }

    // Reads "H:m" with hour 0-23 and minute 0-59 (each part a decimal
    // number of plain digits, padding optional). Throws RecordFormatError:
    // with the message "Giờ không hợp lệ: " + text when the text is not two
    // parts, out of range or a part has a sign or blanks, with a number
    // message when a part is not a number.
    static TimeOfDay parse(QStringView text);

    // Two-digit hour, ":", two-digit minute.
    QString toString() const;

    friend auto operator<=>(const TimeOfDay &, const TimeOfDay &) = default;
};

TimeOfDay parseTimeOfDay(QStringView text);
