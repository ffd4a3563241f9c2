#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class FamilyStore;

// Device records for dashboard screens and the dashboard bench: a
// computer, a phone, a device with issues, and a family of any size made
// of varied copies of them.
namespace dashboardfamily {

QJsonObject computer(const QString &id = QStringLiteral("dev-pc"));
QJsonObject phone(const QString &id = QStringLiteral("dev-phone"));
QJsonObject deviceWithIssues(const QString &id = QStringLiteral("dev-issues"));
QJsonObject iphone(const QString &id = QStringLiteral("dev-iphone"));
// The computer as a MacBook ("dev-mac") and a Samsung TV ("dev-tv").
QJsonObject macbook();
QJsonObject samsungTv();
QList<QJsonObject> family(int size);

// Replaces the store's devices with these records (read as the family load
// reads them) and makes the store's family the records' family.
void fill(FamilyStore &store, const QList<QJsonObject> &devices);

} // namespace dashboardfamily
