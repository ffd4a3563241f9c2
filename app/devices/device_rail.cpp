#include "app/devices/device_rail.h"

#include "app/devices/device_presence.h"
#include "app/account/app_update_controller.h"
#include "app/home/home_destinations.h"
#include "app/kit/app_logo.h"
#include "app/kit/service_pages.h"
#include "app/service/signed_in_session.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/kit/device_list_model.h"
#include "app/kit/letter_avatar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOnline = QStringLiteral("green");
const QString kNeutral = QStringLiteral("neutral");

QLabel *dotLabel(const QString &tone, int size, QWidget *parent)
{
    auto *dot = new QLabel(parent);
    dot->setFixedSize(size, size);
    setStyleRole(dot, QStringLiteral("dot ") + tone);
    return dot;
}

QPushButton *flatButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

} // namespace

QString devicePlatformGlyph(const ChildDevice &device)
{
    switch (device.platform) {
    case DevicePlatform::windows:
    case DevicePlatform::macos:
        return QStringLiteral("▭");
    case DevicePlatform::samsungTv:
        return QStringLiteral("▬");
    default:
        return QStringLiteral("▯");
    }
}

QList<QPair<QString, QList<const ChildDevice *>>> devicesByChild(const FamilyStore &state)
{
    QList<QPair<QString, QList<const ChildDevice *>>> children;
    for (const ChildDevice &device : state.state().devices) {
        auto it = std::find_if(children.begin(), children.end(), [&](const auto &c) { return c.first == device.childName; });
        if (it == children.end())
            children.append({device.childName, {&device}});
        else
            it->second.append(&device);
    }
    return children;
}

RailEntry::RailEntry(const QString &name, const QString &icon, const QString &label, Options options, QWidget *parent)
    : TappableFrame(parent), m_secondary(std::move(options.secondary)), m_compact(options.compact)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, options.compact ? 5 : 8, 10, options.compact ? 5 : 8);
    m_glyph = new QLabel(icon, this);
    row->addWidget(m_glyph);
    m_text = new QLabel(this);
    row->addWidget(m_text, 1);
    setLabel(label);
    setSelected(options.selected);
    m_badge = new QLabel(this);
    m_badge->setObjectName(name + QStringLiteral(".badge"));
    setStyleRole(m_badge, QStringLiteral("badge"));
    row->addWidget(m_badge);
    setBadge(options.badge);
    if (options.dot) {
        m_dot = dotLabel(*options.dot, 8, this);
        m_dot->setObjectName(name + QStringLiteral(".dot"));
        m_dot->setProperty("colour", *options.dot);
        row->addWidget(m_dot);
    }
    if (options.onTap)
        connect(this, &TappableFrame::tapped, this, std::move(options.onTap));
}

void RailEntry::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setStyleRole(this, selected ? QStringLiteral("railEntry selected") : QStringLiteral("railEntry"));
    const QString tone = selected ? QStringLiteral(" brand") : QString();
    setStyleRole(m_glyph, (m_compact ? QStringLiteral("glyphSmall") : QStringLiteral("glyph")) + tone);
    setStyleRole(m_text, (selected ? QStringLiteral("bold") : QStringLiteral("medium")) + tone
                             + (m_compact ? QStringLiteral(" compact") : QString()));
}

void RailEntry::setLabel(const QString &label)
{
    if (m_text->text() == label)
        return;
    setToolTip(label);
    m_text->setText(label);
}

void RailEntry::setBadge(int count)
{
    // Shown only above 0; hidden, not removed, so the row keeps its widgets.
    const QString text = count > 0 ? QString::number(count) : QString();
    if (m_badge->text() != text)
        m_badge->setText(text);
    m_badge->setVisible(count > 0);
}

void RailEntry::setDot(const QString &tone)
{
    if (!m_dot || m_dot->property("colour").toString() == tone)
        return;
    m_dot->setProperty("colour", tone);
    setStyleRole(m_dot, QStringLiteral("dot ") + tone);
}

void RailEntry::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_secondary)
        m_secondary();
    TappableFrame::mouseDoubleClickEvent(event);
}

void RailEntry::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_secondary) {
        m_secondary();
        event->accept();
        return;
    }
    TappableFrame::contextMenuEvent(event);
}

DeviceRail::DeviceRail(FamilyStore &state, QList<RailNavigationEntry> entries, int selected, Callbacks callbacks,
                       QString versionLabel, QWidget *parent)
    : Component(parent), m_state(state), m_devices(deviceListModelOf(state)), m_entries(std::move(entries)),
      m_selected(selected), m_callbacks(std::move(callbacks)), m_versionLabel(std::move(versionLabel))
{
    setObjectName(QStringLiteral("deviceRail"));
    setFixedWidth(272);
    connect(&m_devices, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        for (int row = from.row(); row <= to.row(); ++row)
            updateEntry(row);
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_devices, signal, this, [this] { refresh(); });
    connect(&m_devices, &QAbstractItemModel::rowsMoved, this, [this] { refresh(); });
    connect(&m_devices, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    // Presence and permissions: read anew on every change of the store.
    // Rows follow the device list model; the store's changes bring who may
    // do what and the ages shown.
    connect(&m_state, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        if (what.family || what.deviceList || what.selection || what.clock || !what.devices.isEmpty())
            refresh();
    });
}

DeviceRail::~DeviceRail() = default;

void DeviceRail::setSelected(int index)
{
    m_selected = index;
    for (int i = 0; i < m_navEntries.size(); ++i)
        m_navEntries.at(i)->setSelected(i == m_selected);
}

void DeviceRail::setTabs(const QList<HomeTabEntry> &tabs, int selected)
{
    QList<RailNavigationEntry> entries;
    for (const HomeTabEntry &tab : tabs)
        entries.append({tab.badgeCount, tab.icon, tab.label});
    const auto same = [](const RailNavigationEntry &a, const RailNavigationEntry &b) {
        return a.icon == b.icon && a.label == b.label;
    };
    const bool changed = entries.size() != m_entries.size()
        || !std::equal(entries.cbegin(), entries.cend(), m_entries.cbegin(), same);
    m_entries = entries;
    if (changed && m_navColumn) {
        m_selected = selected;
        layOutNavigation();
        return;
    }
    // The same entries: counts and selection change in place.
    for (int i = 0; i < m_navEntries.size() && i < m_entries.size(); ++i)
        m_navEntries.at(i)->setBadge(m_entries.at(i).badge);
    setSelected(selected);
}

void DeviceRail::setUpdates(AppUpdateController *updates)
{
    if (m_updates)
        disconnect(m_updates, nullptr, this, nullptr);
    m_updates = updates;
    if (updates)
        connect(updates, &AppUpdateController::changed, this, [this] { applyFooter(); });
    applyFooter();
}

void DeviceRail::layOutNavigation()
{
    for (RailEntry *entry : std::as_const(m_navEntries)) {
        entry->hide();
        entry->setParent(nullptr);
        entry->deleteLater();
    }
    m_navEntries.clear();
    for (int i = 0; i < m_entries.size(); ++i) {
        RailEntry::Options options;
        options.selected = i == m_selected;
        options.badge = m_entries.at(i).badge;
        auto select = m_callbacks.onSelect;
        options.onTap = [select, i] {
            if (select)
                select(i);
        };
        auto *entry = new RailEntry(QStringLiteral("rail.nav%1").arg(i), m_entries.at(i).icon, m_entries.at(i).label,
                                    options, body());
        m_navEntries.append(entry);
        m_navColumn->addWidget(entry);
        if (isVisible())
            entry->show();
    }
}

void DeviceRail::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(4);
    auto *brand = new QHBoxLayout;
    brand->addWidget(appLogo(28, body()));
    auto *product = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), body());
    setStyleRole(product, QStringLiteral("dialogTitle"));
    brand->addWidget(product, 1);
    column->addLayout(brand);
    column->addSpacing(8);
    m_navColumn = new QVBoxLayout;
    m_navColumn->setSpacing(4);
    column->addLayout(m_navColumn);
    m_navEntries.clear();
    layOutNavigation();
    column->addSpacing(10);
    auto *heading = new QLabel(s.deviceChildrenAndDevices(), body());
    setStyleRole(heading, QStringLiteral("muted semibold"));
    column->addWidget(heading);
    m_children = new QWidget(body());
    m_childrenColumn = new QVBoxLayout(m_children);
    m_childrenColumn->setContentsMargins(0, 0, 0, 0);
    m_childrenColumn->setSpacing(4);
    m_childrenKey.clear();
    m_deviceEntries.clear();
    column->addWidget(m_children);
    // Add-device: made and removed by apply() as the member's role allows.
    m_add = nullptr;
    m_addSlot = new QVBoxLayout;
    m_addSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_addSlot);
    column->addStretch(1);
    m_update = nullptr;
    if (!m_versionLabel.isEmpty()) {
        // The newer release of this program, shown while one is published.
        auto *update = new QPushButton(body());
        update->setObjectName(QStringLiteral("rail.update"));
        setStyleRole(update, QStringLiteral("text leading orange"));
        auto *updateRow = new QHBoxLayout(update);
        updateRow->setContentsMargins(8, 4, 8, 4);
        m_updateIcon = new QLabel(QStringLiteral("⬇"), update);
        setStyleRole(m_updateIcon, QStringLiteral("glyphSmall orange"));
        updateRow->addWidget(m_updateIcon);
        auto *progress = new QProgressBar(update);
        progress->setObjectName(QStringLiteral("rail.update.progress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedSize(16, 16);
        updateRow->addWidget(progress);
        m_updateProgress = progress;
        auto *updateText = new QLabel(update);
        updateText->setObjectName(QStringLiteral("rail.update.text"));
        updateText->setWordWrap(true);
        updateText->setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleRole(updateText, QStringLiteral("orange semibold"));
        updateRow->addWidget(updateText, 1);
        if (m_callbacks.onInstallUpdate)
            connect(update, &QPushButton::clicked, this, m_callbacks.onInstallUpdate);
        update->hide();
        column->addWidget(update);
        m_update = update;
        auto *version = new QLabel(s.aboutVersionText(m_versionLabel), body());
        version->setObjectName(QStringLiteral("rail.version"));
        version->setAlignment(Qt::AlignCenter);
        setStyleRole(version, QStringLiteral("muted caption"));
        column->addWidget(version);
        if (m_callbacks.onCheckForUpdates) {
            QPushButton *check = flatButton(s.appUpdateCheck(), QStringLiteral("rail.checkUpdates"), body());
            setStyleRole(check, QStringLiteral("text small"));
            connect(check, &QPushButton::clicked, this, m_callbacks.onCheckForUpdates);
            column->addWidget(check, 0, Qt::AlignCenter);
        }
    }
}

void DeviceRail::applyFooter()
{
    if (!m_update)
        return;
    const auto entry = m_updates ? m_updates->availableAppUpdate() : std::nullopt;
    m_update->setVisible(entry.has_value());
    if (!entry)
        return;
    const bool installing = m_updates->installing();
    // A small running mark in place of the icon while it installs; a
    // second tap then starts nothing.
    m_update->setEnabled(!installing);
    m_updateIcon->setVisible(!installing);
    m_updateProgress->setVisible(installing);
    auto *text = m_update->findChild<QLabel *>(QStringLiteral("rail.update.text"));
    const QString label = currentCatalogue().appUpdateAvailable(entry->version);
    if (text->text() != label)
        text->setText(label);
    m_update->setMinimumHeight(m_update->layout()->sizeHint().height());
}

void DeviceRail::apply()
{
    const bool mayAdd = m_callbacks.onAddDevice && m_state.state().role != MemberRole::view;
    if (mayAdd && !m_add) {
        QPushButton *add = flatButton(QStringLiteral("＋ ") + currentCatalogue().deviceAdd(), QStringLiteral("rail.addDevice"), body());
        connect(add, &QPushButton::clicked, this, m_callbacks.onAddDevice);
        m_addSlot->addWidget(add, 0, Qt::AlignLeft);
        if (isVisible())
            add->show();
        m_add = add;
    } else if (!mayAdd && m_add) {
        m_add->hide();
        m_add->setParent(nullptr);
        m_add->deleteLater();
        m_add = nullptr;
    }
    applyFooter();
    const QStringList key = childrenLayoutKey();
    if (key != m_childrenKey) {
        m_childrenKey = key;
        layOutChildren();
    }
    for (int row = 0; row < m_devices.rowCount(); ++row)
        updateEntry(row);
}

QStringList DeviceRail::childrenLayoutKey() const
{
    QStringList key;
    for (const auto &[child, devices] : devicesByChild(m_state)) {
        const bool renamable = std::any_of(devices.cbegin(), devices.cend(), [&](const ChildDevice *d) {
            return canUseDeviceFeature(m_state, *d, QStringLiteral("devices")) && !isInOtherFamily(m_state.state(), *d);
        });
        key << child + (renamable ? QStringLiteral("\x1f+") : QStringLiteral("\x1f-"));
        for (const ChildDevice *device : devices) {
            const bool otherFamily = device->familyId && m_state.state().ownFamilyId && *device->familyId != *m_state.state().ownFamilyId;
            const bool secondary = canManageDevice(m_state, *device) && hasFeatureAccess(m_state, *device, QStringLiteral("devices"))
                && !otherFamily;
            key << device->id + devicePlatformGlyph(*device) + (secondary ? QStringLiteral("\x1f+") : QStringLiteral("\x1f-"));
        }
    }
    return key;
}

void DeviceRail::layOutChildren()
{
    const S &s = currentCatalogue();
    const QList<QObject *> old = m_children->children();
    for (QObject *child : old) {
        if (auto *widget = qobject_cast<QWidget *>(child)) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
    }
    while (QLayoutItem *item = m_childrenColumn->takeAt(0))
        delete item;
    m_deviceEntries.clear();
    QWidget *parent = m_children;
    for (const auto &[child, devices] : devicesByChild(m_state)) {
        auto *header = new QHBoxLayout;
        auto *avatar = new LetterAvatar(child, 28, parent);
        avatar->setObjectName(QStringLiteral("rail.child.") + child + QStringLiteral(".avatar"));
        header->addWidget(avatar);
        auto *name = new QLabel(child, parent);
        name->setObjectName(QStringLiteral("rail.child.") + child);
        setStyleRole(name, QStringLiteral("bold"));
        header->addWidget(name, 1);
        const bool renamable = std::any_of(devices.cbegin(), devices.cend(), [&](const ChildDevice *d) {
            return canUseDeviceFeature(m_state, *d, QStringLiteral("devices")) && !isInOtherFamily(m_state.state(), *d);
        });
        if (renamable && m_callbacks.onRenameChild) {
            QPushButton *rename = flatButton(QStringLiteral("✎"), QStringLiteral("rail.child.") + child + QStringLiteral(".rename"), parent);
            rename->setToolTip(s.childRename());
            auto callback = m_callbacks.onRenameChild;
            const QString childName = child;
            connect(rename, &QPushButton::clicked, this, [callback, childName] { callback(childName); });
            header->addWidget(rename);
        }
        m_childrenColumn->addLayout(header);
        auto *block = new QFrame(parent);
        block->setObjectName(QStringLiteral("rail.block"));
        setStyleRole(block, QStringLiteral("railBlock"));
        auto *list = new QVBoxLayout(block);
        list->setContentsMargins(8, 0, 0, 4);
        list->setSpacing(2);
        for (const ChildDevice *device : devices) {
            RailEntry::Options options;
            options.compact = true;
            options.dot = kNeutral;
            FamilyStore *state = &m_state;
            const QString id = device->id;
            options.onTap = [state, id] { state->selectDevice(id); };
            const bool otherFamily = device->familyId && m_state.state().ownFamilyId && *device->familyId != *m_state.state().ownFamilyId;
            if (m_callbacks.onRenameDevice && canManageDevice(m_state, *device)
                && hasFeatureAccess(m_state, *device, QStringLiteral("devices")) && !otherFamily) {
                auto callback = m_callbacks.onRenameDevice;
                // The newest copy of the device when the action runs.
                options.secondary = [callback, state, id] {
                    if (const ChildDevice *current = findStateDevice(*state, id))
                        callback(*current);
                };
            }
            auto *entry = new RailEntry(QStringLiteral("rail.device.") + device->id, devicePlatformGlyph(*device),
                                        device->name, options, block);
            m_deviceEntries.insert(device->id, entry);
            list->addWidget(entry);
        }
        m_childrenColumn->addWidget(block);
    }
}

void DeviceRail::updateEntry(int row)
{
    if (row < 0 || row >= m_devices.rowCount())
        return;
    const ChildDevice &device = m_devices.at(row);
    RailEntry *entry = m_deviceEntries.value(device.id);
    if (!entry)
        return;
    entry->setLabel(device.name);
    entry->setSelected(m_devices.data(m_devices.index(row), DeviceListModel::CurrentRole).toBool());
    entry->setDot(isDeviceOnline(device, QDateTime::currentDateTimeUtc()) ? kOnline : kNeutral);
}

QWidget *devicePickerEntry(const ChildDevice &device, bool current, const QDateTime &now, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    const QString name = QStringLiteral("picker.") + device.id;
    entry->setObjectName(name);
    auto *row = new QHBoxLayout(entry);
    const bool online = isDeviceOnline(device, now);
    auto *icon = new QLabel(devicePlatformGlyph(device), entry);
    setStyleRole(icon, QStringLiteral("glyph"));
    row->addWidget(icon);
    row->addWidget(dotLabel(online ? kOnline : kNeutral, 8, entry), 0, Qt::AlignBottom);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(device.name, entry));
    auto *presence = new QLabel(presenceText(device, now), entry);
    presence->setObjectName(name + QStringLiteral(".presence"));
    setStyleRole(presence, online ? QStringLiteral("green") : QStringLiteral("muted"));
    texts->addWidget(presence);
    row->addLayout(texts, 1);
    if (current) {
        auto *mark = new QLabel(QStringLiteral("✓"), entry);
        mark->setObjectName(name + QStringLiteral(".current"));
        row->addWidget(mark);
    }
    return entry;
}

QWidget *currentDeviceHeader(const ChildDevice &device, std::function<void(const QString &)> onRenameChild,
                             std::optional<QString> newerChildVersion, QWidget *parent)
{
    const S &s = currentCatalogue();
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("deviceHeader"));
    auto *row = new QHBoxLayout(header);
    row->addWidget(new LetterAvatar(device.childName, 36, header));
    auto *texts = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    auto *child = new QLabel(device.childName, header);
    child->setObjectName(QStringLiteral("deviceHeader.child"));
    setStyleRole(child, QStringLiteral("bold"));
    top->addWidget(child);
    if (onRenameChild) {
        QPushButton *rename = flatButton(QStringLiteral("✎"), QStringLiteral("deviceHeader.rename"), header);
        rename->setToolTip(s.childRename());
        const QString name = device.childName;
        QObject::connect(rename, &QPushButton::clicked, header, [onRenameChild, name] { onRenameChild(name); });
        top->addWidget(rename);
    }
    top->addStretch(1);
    texts->addLayout(top);
    QString line = device.name.toHtmlEscaped();
    const QString version = device.status.appVersion.value_or(QString());
    if (!version.isEmpty()) {
        QString tail = QStringLiteral(" · ") + s.commonAppWithValue(version);
        if (newerChildVersion)
            tail += QStringLiteral(" (") + s.appUpdateAvailable(*newerChildVersion) + QLatin1Char(')');
        line += newerChildVersion ? QStringLiteral("<span style=\"color:%1\">%2</span>")
                                        .arg(currentTheme().orange.name(), tail.toHtmlEscaped())
                                  : tail.toHtmlEscaped();
    }
    auto *deviceLine = new QLabel(line, header);
    deviceLine->setObjectName(QStringLiteral("deviceHeader.device"));
    deviceLine->setTextFormat(Qt::RichText);
    texts->addWidget(deviceLine);
    row->addLayout(texts, 1);
    return header;
}

QWidget *noDeviceView(std::function<void()> onAddDevice, std::function<void()> onJoinFamily, QWidget *parent)
{
    const S &s = currentCatalogue();
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noDeviceView"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *logo = new QLabel(QStringLiteral("▯▭"), view);
    logo->setAlignment(Qt::AlignCenter);
    setStyleRole(logo, QStringLiteral("hero brand"));
    column->addWidget(logo);
    auto *headline = new QLabel(s.deviceNoDevices(), view);
    headline->setAlignment(Qt::AlignCenter);
    setStyleRole(headline, QStringLiteral("sheetTitle"));
    column->addWidget(headline);
    auto *explain = new QLabel(s.devicePairingIntro(), view);
    explain->setAlignment(Qt::AlignCenter);
    explain->setWordWrap(true);
    column->addWidget(explain);
    if (onAddDevice) {
        auto *add = new QPushButton(QStringLiteral("＋ ") + s.deviceAdd(), view);
        add->setObjectName(QStringLiteral("noDevice.add"));
        QObject::connect(add, &QPushButton::clicked, view, onAddDevice);
        column->addWidget(add, 0, Qt::AlignCenter);
    }
    if (onJoinFamily) {
        auto *join = new QPushButton(s.familyJoin(), view);
        join->setObjectName(QStringLiteral("noDevice.join"));
        QObject::connect(join, &QPushButton::clicked, view, onJoinFamily);
        column->addWidget(join, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
    return view;
}

void registerDeviceRail(std::function<AppUpdateController *()> updates)
{
    setHomeRail([updates](SignedInSession &session, HomeRailInputs inputs, QWidget *parent) -> QWidget * {
        DeviceRail::Callbacks callbacks;
        callbacks.onSelect = std::move(inputs.onSelect);
        callbacks.onAddDevice = std::move(inputs.onAddDevice);
        callbacks.onRenameChild = std::move(inputs.onRenameChild);
        callbacks.onRenameDevice = std::move(inputs.onRenameDevice);
        SignedInSession *signedIn = &session;
        if (hasHomeDestination(QStringLiteral("checkUpdate"))) {
            callbacks.onCheckForUpdates = [signedIn, parent] {
                if (auto open = homeDestination(QStringLiteral("checkUpdate")))
                    open({*signedIn, parent, nullptr});
            };
        }
        callbacks.onInstallUpdate = [signedIn, parent] {
            if (auto open = homeDestination(QStringLiteral("update")))
                open({*signedIn, parent, nullptr});
        };
        QList<RailNavigationEntry> entries;
        for (const HomeTabEntry &tab : inputs.tabs)
            entries.append({tab.badgeCount, tab.icon, tab.label});
        const QString version = hasHomeDestination(QStringLiteral("checkUpdate")) ? runningAppVersionLabel() : QString();
        auto *rail = new DeviceRail(session.store(), entries, inputs.selected, std::move(callbacks), version, parent);
        rail->setUpdates(updates ? updates() : nullptr);
        return rail;
    });
    setDevicePickerEntry([](const ChildDevice &device, bool current, QWidget *parent) {
        return devicePickerEntry(device, current, QDateTime::currentDateTimeUtc(), parent);
    });
}
