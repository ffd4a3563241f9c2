#pragma once

#include "tests/support/family/family_state.h"

#include <QJsonObject>
#include <QString>

// The served family kept in one JSON file of the state folder. Each save
// replaces the file atomically (written beside it, then renamed), readable
// by the user only, and only when the family changed since the last one.
class StateFile {
public:
    explicit StateFile(QString path) : mPath(std::move(path)) {}

    QString path() const { return mPath; }
    bool exists() const;
    // Reads the family; false with a reason when the file is unreadable.
    bool load(ServiceFamilyState *state, QString *error);
    bool save(const ServiceFamilyState &state, QString *error);

private:
    QString mPath;
    QJsonObject mSaved;
};
