#pragma once

#include "app/service/child_device.h"
#include "app/service/usage_day.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

// One row of a day's app usage: an app, or (by hour) the header of an
// hour's section. An app row shows its name, duration and a bar filled to
// its share.
struct AppUsageRow {
    bool header = false;
    int hour = -1;      // the section's hour; -1 in the plain list
    QString key;        // the app's key as the device reports it
    QString name;       // the app's shown name, or a header's hour label
    QString title;      // a header's summary
    QString duration;
    double fraction = 0; // the bar's share, 0..1
    bool operator==(const AppUsageRow &) const = default;
};

// The rows of one day's app usage. The display role is the app's name,
// or a header's hour label ("09:00 – 09:59").
class AppUsageModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1,
        HourRole,
        KeyRole,
        TitleRole,
        DurationRole,
        FractionRole,
    };

    explicit AppUsageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows. The same rows change nothing; rows of the same
    // shape (headers in the same places) change in place, so the view keeps
    // its scroll position; any other shape resets the model.
    void setRows(QList<AppUsageRow> rows);
    const QList<AppUsageRow> &rows() const { return m_rows; }
    // The row of an hour's header, or -1.
    int headerRow(int hour) const;

private:
    QList<AppUsageRow> m_rows;
};

// The day's apps, most minutes first: the shown name (the installed app's,
// else the process name), the duration (the zero text for 0 minutes) and
// the share of the largest app.
QList<AppUsageRow> appListRows(const ChildDevice &device, const UsageDay &day);

// The apps by hour, latest hour first: a header for every hour with apps or
// with counted minutes (its summary: the minutes used, when counted, and
// the number of apps), then the hour's apps, most minutes first, each with
// its share of 60 minutes. `values` gets the chart's 24 values: the hour's
// counted minutes when 1 or more, else its largest app's minutes.
QList<AppUsageRow> appsByHourRows(const ChildDevice &device, const UsageDay &day, QList<int> *values);
