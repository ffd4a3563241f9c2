/*
 * Builds a dashboard card with the approximate app minutes an iOS device reported for one day, and
 * the texts of its figures. The constructor does all the work once: it checks the report, collects
 * pairs of name and minutes, and turns them into rows, so a newer report needs a new card. The
 * section entered by registerIosUsageCard() creates cards for devices that match its condition.
 */
#include "app/reports/ios_usage_card.h"

#include "app/kit/app_theme.h"
#include "app/kit/dashboard_sections.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/history_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

bool isImplausibleIosUsage(const IosUsage &usage)
{
    // The size test comes first, so first() is not called on an empty list. Two groups at 375 each
    // are implausible; 375 and 360, or a single group at 600, are not.
    const QList<int> values = usage.groups.values();
    return values.size() >= 2 && values.first() >= 360 &&
           std::all_of(values.begin(), values.end(), [&](int v) { return v == values.first(); });
}

QString formatIosMinutesIn(const QString &languageCode, int minutes)
{
    const int h = minutes / 60;
    const int r = minutes % 60;
    const bool vi = languageCode == QLatin1String("vi");
    if (h == 0)
        return QString::number(r) + (vi ? QStringLiteral(" phút") : QStringLiteral(" min"));
    // Minutes are padded only behind an hour: 65 gives "1 h 05 min", while 5 has returned above as
    // "5 min".
    const QString padded = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
    return vi ? QStringLiteral("%1 giờ %2 phút").arg(h).arg(padded) : QStringLiteral("%1 h %2 min").arg(h).arg(padded);
}

QString formatIosMinutes(int minutes)
{
    return formatIosMinutesIn(appLanguageCode(), minutes);
}

QString iosUsageValueText(int minutes)
{
    if (minutes == 0)
        return QStringLiteral("< 15′");
    return historyText(QStringLiteral("about")) + QLatin1Char(' ') + formatIosMinutes(minutes);
}

IosUsageCard::IosUsageCard(const ChildDevice &device, QWidget *parent, QDate today) : QWidget(parent)
{
    setObjectName(QStringLiteral("iosUsage"));
    const DeviceStatus &status = device.status;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without the feature the widget hides itself and has no children; the early return means none
    // of the named labels exist then.
    if (!status.features.contains(QLatin1String("usage"))) {
        hide();
        return;
    }
    // The order matters: the report must exist before its day and groups are read. A report of
    // another day than `today`, or an implausible one, counts as no report and leads to the "none"
    // text.
    const bool valid = status.iosUsage && status.iosUsage->day == formatIsoDate(today) && !isImplausibleIosUsage(*status.iosUsage);
    QList<QPair<QString, int>> rows;
    // A total of 0 is still a total and gets a row; only a missing one is left out, and then row 0
    // is the first known group.
    if (valid && status.iosUsage->total)
        rows.append({historyText(QStringLiteral("usageTotal")), *status.iosUsage->total});
    if (valid) {
        for (auto it = status.iosUsage->groups.begin(); it != status.iosUsage->groups.end(); ++it) {
            const auto group = std::find_if(status.iosGroups.begin(), status.iosGroups.end(),
                                            [&](const IosGroup &g) { return g.id == it.key(); });
            // The report holds only group ids, and the names come from the device's group list. An
            // id without an entry there gets no row.
            if (group != status.iosGroups.end())
                rows.append({group->name, it.value()});
        }
    }
    auto *card = new QFrame(this);
    setStyleRole(card, QStringLiteral("card"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("⏱"), card));
    auto *title = new QLabel(historyText(QStringLiteral("usageTitle")), card);
    setStyleRole(title, QStringLiteral("semibold"));
    header->addWidget(title, 1);
    column->addLayout(header);
    if (rows.isEmpty()) {
        auto *none = new QLabel(historyText(QStringLiteral("usageNone")), card);
        none->setObjectName(QStringLiteral("iosUsage.none"));
        setStyleRole(none, QStringLiteral("muted"));
        none->setWordWrap(true);
        column->addWidget(none);
    }
    for (int i = 0; i < rows.size(); ++i) {
        auto *line = new QHBoxLayout;
        auto *label = new QLabel(rows.at(i).first, card);
        label->setObjectName(QStringLiteral("iosUsage.row%1.label").arg(i));
        line->addWidget(label, 1);
        auto *value = new QLabel(iosUsageValueText(rows.at(i).second), card);
        value->setObjectName(QStringLiteral("iosUsage.row%1.value").arg(i));
        setStyleRole(value, QStringLiteral("semibold"));
        line->addWidget(value);
        column->addLayout(line);
    }
    auto *note = new QLabel(historyText(QStringLiteral("usageNote")), card);
    note->setObjectName(QStringLiteral("iosUsage.note"));
    setStyleRole(note, QStringLiteral("muted caption"));
    note->setWordWrap(true);
    column->addWidget(note);
    outer->addWidget(card);
}

void registerIosUsageCard()
{
    // The card is made without a date, so QDate::currentDate() is read anew for each card.
    registerDashboardSection({QStringLiteral("iosUsage"),
                              [](const ChildDevice &device) {
                                  return device.platform == DevicePlatform::ios &&
                                         device.status.features.contains(QLatin1String("usage"));
                              },
                              [](const ChildDevice &device, QWidget *parent) { return new IosUsageCard(device, parent); }});
}
