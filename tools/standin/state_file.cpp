/*
 * Loads and saves the family as JSON, keeping the last stored form in mSaved so that an unchanged
 * family costs no write.
 */
#include "tools/standin/state_file.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

bool StateFile::exists() const
{
    return QFile::exists(mPath);
}

bool StateFile::load(ServiceFamilyState *state, QString *error)
{
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(mPath, file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject() || !state->fromJson(doc.object())) {
        *error = QStringLiteral("%1 does not hold a family").arg(mPath);
        return false;
    }
    // Taken from the state, not from the file's text, so the next save compares two results of
    // toJson().
    mSaved = state->toJson();
    return true;
}

bool StateFile::save(const ServiceFamilyState &state, QString *error)
{
    const QJsonObject json = state.toJson();
    if (json == mSaved)
        return true;
    QSaveFile file(mPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(mPath, file.errorString());
        return false;
    }
    // Set before any content is written. A failed write needs no check of its own, since commit()
    // reports it and leaves the old file in place.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(json).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(mPath, file.errorString());
        return false;
    }
    // Updated only after the commit, so a failed save is tried again next time.
    mSaved = json;
    return true;
}
