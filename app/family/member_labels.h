#pragma once

#include "app/service/access_scope.h"
#include "app/service/child_device.h"
#include "app/service/member_role.h"

#include <QLabel>
#include <QList>
#include <QStringList>

// The names a scope covers, in the devices' order: a ticked child's name
// once, else each device the scope names as "device (child)".
QStringList scopeSummaryNames(const AccessScope &scope, const QList<ChildDevice> &devices);

// A people glyph and "Manages only: ..." ("—" for no names), small and
// muted, at most four lines.
class ScopeSummaryLine : public QWidget
{
    Q_OBJECT
public:
    ScopeSummaryLine(const AccessScope &scope, const QList<ChildDevice> &devices, QWidget *parent = nullptr);
};

// The names joined by ", ", small and muted, at most four lines; nothing
// (hidden) when there are none.
class NamesLine : public QLabel
{
    Q_OBJECT
public:
    explicit NamesLine(const QStringList &names, QWidget *parent = nullptr);
};

// The role's label in its colour on a 13 % tint of it: owner orange, full
// teal, view grey.
class RoleBadge : public QLabel
{
    Q_OBJECT
public:
    explicit RoleBadge(MemberRole role, QWidget *parent = nullptr);
    static QColor colorOf(MemberRole role);
    // The same colour as a style role word.
    static QString toneOf(MemberRole role);
};
