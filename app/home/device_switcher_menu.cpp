#include "app/home/device_switcher_menu.h"

#include "app/home/home_rail.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/kit/device_list_model.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/device_locks.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {

const QString lockAllPrefix = QStringLiteral("lockall:");

} // namespace

DeviceSwitcherMenu::DeviceSwitcherMenu(SignedInSession &session, QWidget *parent)
    : QToolButton(parent), m_session(session), m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("deviceSwitcher"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The title ends with its own "▾"; no second arrow from the style.
    setStyleRole(this, QStringLiteral("menuButton"));
    setToolTip(currentCatalogue().deviceChooseChildAndDevice());
    m_menu->setObjectName(QStringLiteral("deviceSwitcher.menu"));
    setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &DeviceSwitcherMenu::buildMenu);
    applyState();
}

void DeviceSwitcherMenu::applyState()
{
    const ChildDevice *current = currentDevice(m_session.store());
    const QString text = current ? deviceTitle(*current) + QStringLiteral("  ▾") : QString();
    if (this->text() != text)
        setText(text);
}

QList<DeviceSwitcherMenu::Entry> DeviceSwitcherMenu::entries() const
{
    const FamilyStore &store = m_session.store();
    const ChildDevice *current = currentDevice(store);
    const QList<ChildDevice> &devices = store.state().devices;
    QStringList children;
    for (const ChildDevice &d : devices)
        if (!children.contains(d.childName))
            children.append(d.childName);
    QList<Entry> list;
    for (const QString &child : std::as_const(children)) {
        list.append({QString(), child, false, false});
        int count = 0;
        for (const ChildDevice &d : devices) {
            if (d.childName != child)
                continue;
            ++count;
            list.append({d.id, deviceTitle(d), true, current && current->id == d.id});
        }
        if (count >= 2)
            list.append({lockAllPrefix + child, currentCatalogue().lockAllOfChild(child), true, false});
        list.append(Entry{});
    }
    return list;
}

void DeviceSwitcherMenu::buildMenu()
{
    m_menu->clear();
    for (const Entry &entry : entries()) {
        if (entry.text.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        if (!entry.choosable) {
            auto *header = new QWidgetAction(m_menu);
            auto *label = new QLabel(m_menu);
            label->setObjectName(QStringLiteral("deviceSwitcher.header"));
            setStyleRole(label, QStringLiteral("bold indented"));
            label->setFixedHeight(32);
            label->setText(label->fontMetrics().elidedText(entry.text, Qt::ElideRight, 260));
            header->setDefaultWidget(label);
            header->setEnabled(false);
            m_menu->addAction(header);
            continue;
        }
        const bool lockAll = entry.value.startsWith(lockAllPrefix);
        const DevicePickerEntryFactory picker = devicePickerEntryFactory();
        const ChildDevice *device = nullptr;
        for (const ChildDevice &d : m_session.store().state().devices) {
            if (!lockAll && picker && d.id == entry.value)
                device = &d;
        }
        if (device) {
            // The devices feature's row: platform, online dot, presence line
            // and the current mark; a click chooses the device.
            auto *row = new QWidgetAction(m_menu);
            QWidget *shown = picker(*device, entry.current, m_menu);
            shown->setMinimumWidth(260);
            row->setDefaultWidget(shown);
            row->setData(entry.value);
            row->setObjectName(QStringLiteral("deviceSwitcher.") + entry.value);
            const QString value = entry.value;
            connect(row, &QAction::triggered, this, [this, value] { onDeviceMenuSelected(value); });
            m_menu->addAction(row);
            continue;
        }
        QAction *action = m_menu->addAction(entry.text);
        if (lockAll)
            action->setIcon(appIcon(AppIconName::lock, currentTheme().lockAll));
        action->setData(entry.value);
        action->setCheckable(!lockAll);
        action->setChecked(entry.current);
        const QString value = entry.value;
        connect(action, &QAction::triggered, this, [this, value] { onDeviceMenuSelected(value); });
    }
}

void DeviceSwitcherMenu::onDeviceMenuSelected(const QString &value)
{
    if (value.startsWith(lockAllPrefix)) {
        startShown(this, lockAllDevicesOf(m_session, value.mid(lockAllPrefix.size()), true));
        return;
    }
    m_session.store().selectDevice(value);
}
