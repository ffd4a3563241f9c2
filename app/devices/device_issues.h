#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class FamilyStore;
struct ChildDevice;

// What needs the parent's attention on a device, in dashboard order.
enum class DeviceIssueKind { protection, request, offline, paused, limitReached };

struct DeviceIssue {
    DeviceIssueKind kind = DeviceIssueKind::protection;
    QString title;
    QString body;
    bool operator==(const DeviceIssue &) const = default;
};

// Protection codes of the warnings list, then the newest request for the
// device, offline, paused and daily limit reached.
QList<DeviceIssue> collectDeviceIssues(const FamilyStore &state, const ChildDevice &device, const QDateTime &now);

// The header line's text for one warning code; none for codes that the
// header does not show (protection codes, unknown codes).
std::optional<QString> issueText(const QString &code);
bool hasIssueText(const QString &code);

// Display name of a permission; unknown names come back unchanged.
QString permissionLabel(const QString &name);
