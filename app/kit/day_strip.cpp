/*
 * Lets the user choose a report day, either from a row of five cells or from a calendar dialog. A
 * cell press and a picked calendar day both end in the same callback; the strip itself never
 * changes its selected day, so its cells keep the look they were built with. The optional set of
 * ISO dates drives the dots and also, through dayPickable, which calendar days are greyed and
 * which may be confirmed.
 */
#include "app/kit/day_strip.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen.h"
#include "app/kit/app_theme.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

const char kPrimary[] = "brand";
const char kData[] = "data";
// A day without data: an empty ring, which does not read as a mark.
const char kMuted[] = "faint";

// Closes with the chosen date on confirm and with no value on cancel. It keeps its own copy of the
// data set, since it lives on after the call that made it.
class CalendarDialog : public Screen {
public:
    CalendarDialog(QDate selected, int daysBack, std::optional<QSet<QString>> daysWithData)
        : m_selected(selected), m_daysBack(daysBack), m_data(std::move(daysWithData))
    {
        setObjectName(QStringLiteral("dayCalendar"));
        setPresentation(Presentation::dialog);
    }

protected:
    void setupContent() override
    {
        const S &s = currentCatalogue();
        QPushButton *cancel = textButton(s.commonCancel(), QStringLiteral("cancelButton"), body());
        QPushButton *ok = filledButton(s.commonDone(), QStringLiteral("confirmButton"), body());
        QVBoxLayout *column = buildDialogLayout(body(), s.reportsChooseDay(), {cancel, ok});
        auto *calendar = new QCalendarWidget(body());
        calendar->setObjectName(QStringLiteral("dayCalendar.calendar"));
        const QDate today = QDate::currentDate();
        calendar->setDateRange(today.addDays(-m_daysBack), today);
        calendar->setSelectedDate(m_selected);
        // Every day that cannot be chosen is greyed: those of the range
        // without data and those before or after it that the shown months
        // hold (up to six weeks either side of a month).
        QTextCharFormat off;
        off.setForeground(currentTheme().mutedOutline);
        const QDate first = today.addDays(-m_daysBack);
        // The range is widened by 42 days at both ends: with 30 days back, 31 selectable days and
        // 84 around them are visited. Days outside the range are greyed even when there is no data
        // set, because dayPickable alone does not check the range.
        for (QDate d = first.addDays(-42); d <= today.addDays(42); d = d.addDays(1)) {
            if (d < first || d > today || !dayPickable(d, today, m_selected, m_data))
                calendar->setDateTextFormat(d, off);
        }
        column->addWidget(calendar);
        // Greying a date is only a look: the calendar still lets a day of the range without data
        // be selected, so the confirm button is what holds such a day back.
        auto admit = [this, ok, today](QDate d) { ok->setEnabled(dayPickable(d, today, m_selected, m_data)); };
        // Connected after the opening date is set, so that date does not pass through admit; the
        // button starts enabled, and dayPickable admits the selected day anyway.
        connect(calendar, &QCalendarWidget::selectionChanged, this, [calendar, admit] { admit(calendar->selectedDate()); });
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        connect(ok, &QPushButton::clicked, this, [this, calendar] { close(calendar->selectedDate()); });
    }

private:
    QDate m_selected;
    int m_daysBack;
    std::optional<QSet<QString>> m_data;
};

} // namespace

bool dayPickable(const QDate &day, const QDate &today, const QDate &selected,
                 const std::optional<QSet<QString>> &daysWithData)
{
    // An empty set counts as no set. Otherwise a device without any data would leave just today
    // and the selected day to choose from.
    if (!daysWithData || daysWithData->isEmpty())
        return true;
    // The set holds dates as formatIsoDate writes them, so the lookup must use the same format.
    return daysWithData->contains(formatIsoDate(day)) || day == today || day == selected;
}

QCoro::Task<std::optional<QDate>> pickDayFromCalendar(QWidget *context, QDate selected, int daysBack,
                                                      std::optional<QSet<QString>> daysWithData)
{
    const QVariant result = co_await showAppDialog(context, new CalendarDialog(selected, daysBack, std::move(daysWithData)));
    std::optional<QDate> day;
    // An invalid result means that no day was picked; it must not reach toDate, which would turn
    // it into a null date that looks like a choice.
    if (result.isValid())
        day = result.toDate();
    co_return day;
}

// Counts back from 4 to 0, so for 2 March 2023 the list runs 26, 27, 28 February, 1, 2 March.
QList<QDate> DayStrip::stripDays(const QDate &today)
{
    QList<QDate> days;
    for (int back = 4; back >= 0; --back)
        days << today.addDays(-back); // calendar days, whatever the clock does
    return days;
}

QString DayStrip::dotColour(const QDate &day, const QDate &selected, const std::optional<QSet<QString>> &daysWithData)
{
    // Selection is tested first, so a selected day shows the brand colour whether or not it has
    // data.
    if (day == selected)
        return QLatin1String(kPrimary);
    if (daysWithData && daysWithData->contains(formatIsoDate(day)))
        return QLatin1String(kData);
    return QLatin1String(kMuted);
}

DayStrip::DayStrip(QDate selectedDay, std::function<void(QDate)> onSelect, std::optional<QSet<QString>> daysWithData,
                   int daysBack, QWidget *parent)
    : QWidget(parent), m_selected(selectedDay), m_onSelect(std::move(onSelect)), m_daysWithData(std::move(daysWithData)),
      m_daysBack(daysBack)
{
    setObjectName(QStringLiteral("dayStrip"));
    auto *row = new QHBoxLayout(this);
    const QList<QDate> days = stripDays(QDate::currentDate());
    for (int i = 0; i < days.size(); ++i) {
        const QDate day = days.at(i);
        const bool selected = day == m_selected;
        // The index counts from the oldest day, so cell4 is today.
        const QString name = QStringLiteral("dayStrip.cell%1").arg(i);
        auto *cell = new QPushButton(this);
        cell->setObjectName(name);
        cell->setFlat(true);
        auto *inner = new QVBoxLayout(cell);
        inner->setContentsMargins(4, 8, 4, 8);
        auto *label = new QLabel(QStringLiteral("%1/%2").arg(day.day()).arg(day.month()), cell);
        label->setObjectName(name + QStringLiteral(".label"));
        label->setAlignment(Qt::AlignCenter);
        setStyleRole(label, selected ? QStringLiteral("bold") : QString());
        inner->addWidget(label);
        // The selected day's dot is one pixel larger, in addition to its colour and the bold
        // label.
        const int size = selected ? 9 : 8;
        auto *dot = new QLabel(cell);
        dot->setObjectName(name + QStringLiteral(".dot"));
        dot->setFixedSize(size, size);
        const QString colour = dotColour(day, m_selected, m_daysWithData);
        dot->setProperty("colour", colour);
        // The role is a list of words, such as "dot data", or "dot faint hollow" for a day that is
        // neither selected nor in the set.
        setStyleRole(dot, QStringLiteral("dot ") + colour
                              + (colour == QLatin1String(kMuted) ? QStringLiteral(" hollow") : QString()));
        inner->addWidget(dot, 0, Qt::AlignCenter);
        cell->setMinimumHeight(56);
        connect(cell, &QPushButton::clicked, this, [this, day] {
            if (m_onSelect)
                m_onSelect(day);
        });
        row->addWidget(cell, 1);
    }
    auto *calendar = new QPushButton(QStringLiteral("▦"), this);
    calendar->setObjectName(QStringLiteral("dayStrip.calendar"));
    connect(calendar, &QPushButton::clicked, this, [this] {
        // The task takes the date and the set by value, so they stay valid while the dialog is
        // open. With the strip as context, the callback is dropped if the strip is destroyed
        // first.
        QCoro::connect(pickDayFromCalendar(this, m_selected, m_daysBack, m_daysWithData), this,
                       [this](std::optional<QDate> day) {
                           if (day && m_onSelect)
                               m_onSelect(*day);
                       });
    });
    row->addWidget(calendar);
}
