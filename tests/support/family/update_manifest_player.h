#pragma once

#include <QJsonObject>
#include <QString>

class FamilyServiceDouble;

// The maker's download site on the family-service double: the update
// manifest at /download/latest.json (this program and the child programs)
// and the child-program update request, which the service passes on to a
// device that is online.
class UpdateManifestPlayer {
public:
    explicit UpdateManifestPlayer(FamilyServiceDouble &service);

    // The manifest's address; its entries point at the same host.
    QString manifestUrl() const;
    // Replaces the manifest ("child-windows" 3.9.0 and "child-android"
    // 2.15.0 at first, no newer parent program).
    void setManifest(const QJsonObject &manifest) { mManifest = manifest; }
    static QJsonObject entry(const QString &baseUrl, const QString &version, const QString &file);

    int manifestReads = 0;

private:
    FamilyServiceDouble &mService;
    QJsonObject mManifest;
};
