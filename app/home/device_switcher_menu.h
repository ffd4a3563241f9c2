#pragma once

#include <QList>
#include <QString>
#include <QToolButton>

class QMenu;
class SignedInSession;

// The button at the top of the narrow home screen: the current device's
// title and a drop-down arrow. Its menu, built when it opens, lists every
// child (a bold header that cannot be chosen), the child's devices in list
// order (the current one checked) and, for a child with two or more
// devices, an entry that locks them all; a divider ends each child.
class DeviceSwitcherMenu : public QToolButton {
    Q_OBJECT
public:
    explicit DeviceSwitcherMenu(SignedInSession &session, QWidget *parent = nullptr);

    // One menu entry as built: its value ("lockall:" + child name or a
    // device id; empty for headers and dividers), text, whether it can be
    // chosen and whether it is marked current.
    struct Entry {
        QString value;
        QString text;
        bool choosable = false;
        bool current = false;
        bool operator==(const Entry &) const = default;
    };
    QList<Entry> entries() const;

    // Locks all devices of a child for "lockall:<name>", else selects the
    // device. A failed lock tells its text for 4 seconds.
    void onDeviceMenuSelected(const QString &value);

    // Shows the current device's title.
    void applyState();

private:
    void buildMenu();

    SignedInSession &m_session;
    QMenu *m_menu;
};
