/*
 * Turns the status codes and times that a device reports into texts from the current catalogue.
 * collectDeviceIssues() makes the dashboard's list in a fixed order: protection warnings, one
 * request, lost contact, a pause and a used-up daily limit. issueText() serves single warning
 * codes outside that list, with permissionLabel() supplying some of its wording. A code can have a
 * text in both, and the two may differ, as for "accessibilityOff".
 */
#include "app/devices/device_issues.h"

#include "app/devices/device_presence.h"
#include "app/devices/ios_limits_card.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/kit/formatting.h"
#include "app/rules/child_requests_tab.h"

namespace {

// Doubles as the test for what counts as a protection issue: collectDeviceIssues() skips a code
// that has no text here.
std::optional<QString> protectionBody(const QString &code)
{
    const S &s = currentCatalogue();
    if (code == QLatin1String("screenTimeOff"))
        return s.deviceIssueScreenTimeOffDetail();
    if (code == QLatin1String("removalNotBlocked"))
        return s.iosIssueDeletionNotBlocked();
    if (code == QLatin1String("stPasscodeMissing"))
        return s.iosIssueNoChildAccount();
    if (code == QLatin1String("childIsAdmin"))
        return s.deviceIssueChildIsAdminDetail();
    if (code == QLatin1String("adminOff"))
        return s.deviceIssueAdminOffDetail();
    if (code == QLatin1String("accessibilityOff"))
        return s.healthAccessibilityTurnedOff();
    if (code == QLatin1String("overlayOff"))
        return s.deviceOverlayPermissionOff();
    return std::nullopt;
}

} // namespace

QList<DeviceIssue> collectDeviceIssues(const FamilyStore &state, const ChildDevice &device, const QDateTime &now)
{
    const S &s = currentCatalogue();
    QList<DeviceIssue> issues;
    const DeviceStatus &status = device.status;
    // Keeps the order of the reported warnings. All these issues share one title and differ in the
    // body, which lets the card show the first title with a count.
    for (const QString &code : status.warnings) {
        if (const auto body = protectionBody(code))
            issues.append({DeviceIssueKind::protection, s.deviceIssueNotProtected(device.name), *body});
    }
    for (const ChildRequest &request : state.state().requests) {
        if (request.deviceId != device.id)
            continue;
        // A message from the child is shown in quotation marks; without one the body is a general
        // hint to answer.
        const QString body = request.message.isEmpty() ? s.requestTapAnswer()
                                                       : QLatin1Char('"') + request.message + QLatin1Char('"');
        const QString minutes = formatShortDuration(request.minutes);
        const QString title = request.kind == QLatin1String("internet") ? internetRequestTitle(device.childName, minutes)
                                                                        : s.requestAskingMore(device.childName, minutes);
        issues.append({DeviceIssueKind::request, title, body});
        // Only the first matching request is listed, so a device adds at most one request row
        // however many are waiting.
        break;
    }
    // Samsung TVs are left out of the offline check, as are devices without a last contact time. A
    // time in the future gives a negative span and no issue.
    if (device.platform != DevicePlatform::samsungTv && status.lastSeen) {
        const qint64 ms = status.lastSeen->msecsTo(now);
        constexpr qint64 day = 24LL * 3600 * 1000;
        // Whole days are counted by integer division: 50 hours without contact show as 2 days.
        // Exactly 24 hours is not yet over the limit and falls to the shorter check.
        if (ms > day) {
            issues.append({DeviceIssueKind::offline, s.deviceIssueNotConnectedDays(device.name, int(qMax<qint64>(1, ms / day))),
                           s.deviceNoContactHint()});
        } else if (device.platform != DevicePlatform::ios && ms > 30LL * 60 * 1000) {
            // Reached between 30 minutes and a day of silence, for instance after 45 minutes. iOS
            // devices are excepted and are reported only once a full day has passed.
            const QString off = isDesktopDevice(device) ? s.deviceComputerOfflineShort() : s.deviceNotConnected();
            issues.append({DeviceIssueKind::offline, device.name + QStringLiteral(": ") + off,
                           s.deviceNoContactHint()});
        }
    }
    // A pause whose end has passed adds nothing, even when the status still carries the time.
    if (status.pausedUntil && *status.pausedUntil > now) {
        issues.append({DeviceIssueKind::paused, s.deviceManagementPausedUntil(formatClockTime(*status.pausedUntil)),
                       s.deviceIssuePausedDetail()});
    }
    // A lock set by the parent takes precedence: while it holds, the used-up limit is not listed.
    if (status.lockReason == QLatin1String("dailyLimit") && !isLockedByParent(device.policy, now)) {
        issues.append({DeviceIssueKind::limitReached, s.deviceIssueTimeUsedUp(device.childName),
                       s.deviceIssueTimeUsedUpDetail()});
    }
    return issues;
}

std::optional<QString> issueText(const QString &code)
{
    // Checked before the other codes, so these have no text here. Four of them get theirs from
    // protectionBody(); "accessibilityLite" has none there either.
    static const QStringList dashboardOnly{QStringLiteral("screenTimeOff"), QStringLiteral("removalNotBlocked"),
                                           QStringLiteral("stPasscodeMissing"), QStringLiteral("childIsAdmin"),
                                           QStringLiteral("accessibilityLite")};
    if (dashboardOnly.contains(code))
        return std::nullopt;
    const S &s = currentCatalogue();
    if (code == QLatin1String("vpnOff"))
        return s.webFilterBypass();
    if (code == QLatin1String("accessibilityOff"))
        return permissionLabel(QStringLiteral("accessibility"));
    if (code == QLatin1String("macScreenOff"))
        return s.permissionMacScreenRecording();
    if (code == QLatin1String("macAxOff"))
        return s.permissionMacAccessibility();
    if (code == QLatin1String("macAutomationOff"))
        return s.deviceMacAutomationHint();
    if (code == QLatin1String("overlayOff"))
        return permissionLabel(QStringLiteral("overlay"));
    if (code == QLatin1String("adminOff"))
        return permissionLabel(QStringLiteral("admin"));
    if (code == QLatin1String("privateDns"))
        return s.deviceFixTurnOffPrivateDns();
    if (code == QLatin1String("otherProfiles"))
        return s.deviceFixRemoveDualApp();
    if (code == QLatin1String("locationOff"))
        return s.permissionLocationAlways();
    if (code == QLatin1String("usageOff"))
        return permissionLabel(QStringLiteral("usage"));
    if (code == QLatin1String("cameraOff"))
        return s.permissionCamera();
    if (code == QLatin1String("webFilterFailed"))
        return s.healthWebFilterHostsFile();
    if (code == QLatin1String("limitAppsNotChosen"))
        return iosLimitsText(QStringLiteral("w.limitApps"));
    // The site follows the prefix, which is 8 characters long: "siteApp:example" puts "example" in
    // place of "{site}".
    if (code.startsWith(QLatin1String("siteApp:")))
        return iosLimitsText(QStringLiteral("w.siteApp")).replace(QLatin1String("{site}"), code.mid(8));
    // An unknown code gives no text, the same answer as for a dashboard-only code, so callers
    // cannot tell the two apart.
    return std::nullopt;
}

bool hasIssueText(const QString &code)
{
    // Builds the text and drops it, so the answer cannot drift from issueText() when codes are
    // added.
    return issueText(code).has_value();
}

// Takes permission names such as "overlay", not warning codes such as "overlayOff"; issueText()
// maps between them.
QString permissionLabel(const QString &name)
{
    const S &s = currentCatalogue();
    if (name == QLatin1String("camera"))
        return s.permissionCamera();
    if (name == QLatin1String("mic"))
        return s.permissionMicrophone();
    if (name == QLatin1String("micToggle"))
        return s.deviceIssueMicTileOff();
    if (name == QLatin1String("camToggle"))
        return s.deviceIssueCameraTileOff();
    if (name == QLatin1String("location"))
        return s.permissionLocationAlways();
    if (name == QLatin1String("notifications"))
        return s.permissionNotifications();
    if (name == QLatin1String("usage"))
        return s.permissionUsageAccess();
    if (name == QLatin1String("overlay"))
        return s.deviceOverlayPermissionOff();
    if (name == QLatin1String("admin"))
        return s.deviceIssueAdminOffDetail();
    if (name == QLatin1String("accessibility"))
        return s.permissionAccessibility();
    // An unknown name is returned as it came, so unlike issueText() this has no "no text" result.
    return name;
}
