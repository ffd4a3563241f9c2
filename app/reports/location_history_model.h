#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/service/location_fix.h"

// One history entry as the location screen lists it.
struct LocationHistoryRow {
    LocationFix fix;
    bool selected = false;
    bool operator==(const LocationHistoryRow &) const = default;
};

// The day's stays, newest first, with the texts of their rows.
class LocationHistoryModel : public KeyedListModel<LocationHistoryRow> {
    Q_OBJECT
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, GpsRole, SelectedRole };

    explicit LocationHistoryModel(QObject *parent = nullptr);

    // `history` oldest first, as loaded.
    void setHistory(const QList<LocationFix> &history, const std::optional<LocationFix> &selected);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "08:00", or "08:00 – 08:05" from 5 minutes on.
    static QString titleOf(const LocationFix &fix);
    // ["here 5 min" · ] source · "±37 m".
    static QString subtitleOf(const LocationFix &fix);
};
