#include "app/service/family_state.h"

#include <algorithm>

qsizetype FamilyState::deviceIndex(const QString &id) const
{
    const auto it = std::find_if(devices.cbegin(), devices.cend(), [&](const ChildDevice &d) { return d.id == id; });
    return it == devices.cend() ? -1 : qsizetype(it - devices.cbegin());
}

const ChildDevice *FamilyState::device(const QString &id) const
{
    const qsizetype i = deviceIndex(id);
    return i < 0 ? nullptr : &devices.at(i);
}

QSet<QString> FamilyState::sharedFamilyIds() const
{
    QSet<QString> ids;
    for (const FamilyMembership &m : memberships)
        ids.insert(m.familyId);
    return ids;
}
