#pragma once

#include "app/service/device_policy.h"
#include "app/service/usage_sites.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// One row of the web history: a site, or (by hour) the header of an hour's
// section. A site row's subtitle is its times, its trailing text a count.
struct WebHistoryRow {
    bool header = false;
    int hour = -1;    // the section's hour, -1 for the times unknown
    int site = -1;    // index of the site, for a site row
    QString title;    // a header's summary
    QString subtitle;
    QString trailing;
    bool blocked = false;
    bool operator==(const WebHistoryRow &) const = default;
};

// The rows of one day's web history over its sites. The display role is
// the site's name, or a header's hour label ("09:00 – 09:59", or the
// time-unknown text).
class WebHistoryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1,
        HourRole,
        TitleRole,
        SubtitleRole,
        TrailingRole,
        BlockedRole,
    };

    explicit WebHistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows; the same rows again change nothing.
    void setRows(QList<SiteUsage> sites, QList<WebHistoryRow> rows);
    const QList<WebHistoryRow> &rows() const { return m_rows; }
    // The site of a site row (an empty site for a header).
    SiteUsage site(const QModelIndex &index) const;
    // The row of an hour's header, or -1.
    int headerRow(int hour) const;

private:
    QList<SiteUsage> m_sites;
    QList<WebHistoryRow> m_rows;
};

// One list of the sites in their order (largest total first): the first
// and last time as subtitle, the count as trailing text.
QList<WebHistoryRow> siteListRows(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked);

// The sites by hour, latest hour first: each site once in every hour it
// has times in, with that hour's times, most times first; the sites
// without times last under hour -1. `values` gets the number of sites per
// hour (24 entries).
QList<WebHistoryRow> sitesByHourRows(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                                     QList<int> *values);
