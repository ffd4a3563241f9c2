#include "app/account/update_manifest.h"

#include <QJsonDocument>
#include <QJsonObject>

UpdateManifest parseUpdateManifest(const QString &text, const QStringList &allowedHosts)
{
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    UpdateManifest manifest;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (const auto entry = parseUpdateEntry(it.value(), allowedHosts))
            manifest.insert(it.key(), *entry);
    }
    return manifest;
}
