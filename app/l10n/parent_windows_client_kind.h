#pragma once

#include <QString>

// The key under which the update manifest lists this program.
inline QString parentWindowsClientKind()
{
    return QStringLiteral("parent-windows");
}
