/*
 * Turns a member's scope and role into small labels. scopeSummaryNames reduces a scope to readable
 * names, which ScopeSummaryLine joins into one sentence; NamesLine does the joining for a ready
 * list. RoleBadge maps a role to its text, tone and colour.
 */
#include "app/family/member_labels.h"

#include "app/l10n/list_text.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/family/access_scope_chooser.h"
#include "app/family/family_membership_actions.h"

#include <QHBoxLayout>
#include <QSet>

namespace {

// At most four lines of small muted text, cut with an ellipsis.
void styleAsSmallMuted(QLabel *label)
{
    const QFont font = appFont(TextStyle::note, currentTheme().small);
    label->setFont(font);
    label->setProperty("kind", "secondary");
    label->setWordWrap(true);
    label->setMaximumHeight(QFontMetrics(font).lineSpacing() * 4 + 2);
    label->setContentsMargins(0, 4, 0, 0);
}

} // namespace

// Follows the order of `devices`, not of the scope. With child Ada and device d3 in scope, and the
// list d1 (Ada), d2 (Ada), d3 (Tablet, Ben), the result is "Ada", "Tablet (Ben)". Entries of the
// scope that match no listed device add nothing.
QStringList scopeSummaryNames(const AccessScope &scope, const QList<ChildDevice> &devices)
{
    QStringList names;
    QSet<QString> childrenMet;
    for (const ChildDevice &device : devices) {
        const QString key = childKeyOf(device.childName);
        // The child is tested first: a device whose child is in scope as a whole is covered by
        // that name and not listed by itself, even if its id is in scope too.
        if (scope.children.contains(key)) {
            if (!childrenMet.contains(key)) {
                childrenMet.insert(key);
                names.append(device.childName.trimmed());
            }
        } else if (scope.devices.contains(device.id)) {
            const QString child = device.childName.trimmed();
            names.append(child.isEmpty() ? device.name : device.name + QStringLiteral(" (") + child + QLatin1Char(')'));
        }
    }
    return names;
}

ScopeSummaryLine::ScopeSummaryLine(const AccessScope &scope, const QList<ChildDevice> &devices, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scopeSummaryLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *icon = new QLabel(QStringLiteral("👥"), this);
    styleAsSmallMuted(icon);
    row->addWidget(icon, 0, Qt::AlignTop);
    const QStringList names = scopeSummaryNames(scope, devices);
    // A scope that matches nothing shows a dash, so the sentence is never left without an object.
    auto *text = new QLabel(currentCatalogue().familyManagesOnly(names.isEmpty() ? QStringLiteral("—")
                                                                                 : joinedList(names)),
                            this);
    text->setObjectName(QStringLiteral("scopeSummaryText"));
    styleAsSmallMuted(text);
    row->addWidget(text, 1);
}

NamesLine::NamesLine(const QStringList &names, QWidget *parent)
    : QLabel(joinedList(names), parent)
{
    setObjectName(QStringLiteral("namesLine"));
    // By default QLabel guesses the format and would render a name that looks like rich text as
    // such.
    setTextFormat(Qt::PlainText); // names of children and devices
    styleAsSmallMuted(this);
    // Hidden when there are no names, so that it takes no room in a layout.
    setVisible(!names.isEmpty());
}

// Roles other than owner and full share the grey default. colorOf makes the same split, so a new
// case belongs in both.
QString RoleBadge::toneOf(MemberRole role)
{
    switch (role) {
    case MemberRole::owner:
        return QStringLiteral("orange");
    case MemberRole::full:
        return QStringLiteral("brand");
    default:
        return QStringLiteral("grey");
    }
}

QColor RoleBadge::colorOf(MemberRole role)
{
    const AppTheme &theme = currentTheme();
    switch (role) {
    case MemberRole::owner:
        return theme.orange;
    case MemberRole::full:
        return theme.brand;
    default:
        return theme.grey;
    }
}

RoleBadge::RoleBadge(MemberRole role, QWidget *parent)
    : QLabel(memberRoleLabel(role), parent)
{
    setObjectName(QStringLiteral("roleBadge"));
    setFont(appFont(TextStyle::captionStrong, currentTheme().small));
    setStyleRole(this, QStringLiteral("roleBadge ") + toneOf(role));
    // The size hint becomes the upper limit, so a layout cannot stretch the badge beyond its text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}
