#include "app/devices/device_rail.h"

#include "app/devices/device_presence.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/access_rules.h"
#include "app/kit/current_device.h"
#include "app/kit/letter_avatar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kOnline(0x1E, 0x8C, 0x55);
const QColor kNeutral(0x9A, 0xA5, 0xAB);
const char kPrimary[] = "#0E6B5C";

QLabel *dotLabel(const QColor &colour, int size, QWidget *parent)
{
    auto *dot = new QLabel(parent);
    dot->setFixedSize(size, size);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(colour.name()).arg(size / 2));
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
    : TappableFrame(parent), m_secondary(std::move(options.secondary))
{
    setObjectName(name);
    setToolTip(label);
    const QString escaped = QString(name).replace(QLatin1Char('.'), QStringLiteral("\\.")).replace(QLatin1Char(' '), QStringLiteral("\\ "));
    setStyleSheet(options.selected ? QStringLiteral("#%1 { background: rgba(14, 107, 92, 0.12); border-radius: 10px; }").arg(escaped)
                                   : QStringLiteral("#%1 { border-radius: 10px; }").arg(escaped));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, options.compact ? 5 : 8, 10, options.compact ? 5 : 8);
    auto *glyph = new QLabel(icon, this);
    glyph->setStyleSheet(QStringLiteral("font-size: %1px; %2")
                             .arg(options.compact ? 18 : 20)
                             .arg(options.selected ? QStringLiteral("color: %1;").arg(QLatin1String(kPrimary)) : QString()));
    row->addWidget(glyph);
    auto *text = new QLabel(label, this);
    text->setStyleSheet(QStringLiteral("%1 %2 %3")
                            .arg(options.selected ? QStringLiteral("font-weight: bold; color: %1;").arg(QLatin1String(kPrimary))
                                                  : QStringLiteral("font-weight: 500;"),
                                 options.compact ? QStringLiteral("font-size: 12px;") : QString(), QString()));
    row->addWidget(text, 1);
    if (options.badge > 0) {
        auto *badge = new QLabel(QString::number(options.badge), this);
        badge->setObjectName(name + QStringLiteral(".badge"));
        badge->setStyleSheet(QStringLiteral("background: #C0392B; color: white; border-radius: 8px; padding: 0 6px;"));
        row->addWidget(badge);
    }
    if (options.dot) {
        QLabel *dot = dotLabel(*options.dot, 8, this);
        dot->setObjectName(name + QStringLiteral(".dot"));
        dot->setProperty("colour", options.dot->name());
        row->addWidget(dot);
    }
    if (options.onTap)
        connect(this, &TappableFrame::tapped, this, std::move(options.onTap));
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
    : Component(parent), m_state(state), m_entries(std::move(entries)), m_selected(selected),
      m_callbacks(std::move(callbacks)), m_versionLabel(std::move(versionLabel))
{
    setObjectName(QStringLiteral("deviceRail"));
    setFixedWidth(272);
    m_observer = QObject::connect(&m_state, &FamilyStore::changed, this, [this] { scheduleRebuild(); });
}

DeviceRail::~DeviceRail()
{
    QObject::disconnect(m_observer);
}

void DeviceRail::setSelected(int index)
{
    m_selected = index;
    rebuild();
}

void DeviceRail::setupContent()
{
    const S &s = currentCatalogue();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(4);
    auto *product = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), body());
    product->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15pt;"));
    column->addWidget(product);
    column->addSpacing(8);
    for (int i = 0; i < m_entries.size(); ++i) {
        RailEntry::Options options;
        options.selected = i == m_selected;
        options.badge = m_entries.at(i).badge;
        auto select = m_callbacks.onSelect;
        options.onTap = [select, i] {
            if (select)
                select(i);
        };
        column->addWidget(new RailEntry(QStringLiteral("rail.nav%1").arg(i), m_entries.at(i).icon, m_entries.at(i).label,
                                        options, body()));
    }
    column->addSpacing(10);
    auto *heading = new QLabel(s.deviceDevicesTitle(), body());
    heading->setStyleSheet(QStringLiteral("color: #5F6B73; font-weight: 600;"));
    column->addWidget(heading);
    const ChildDevice *current = currentDevice(m_state);
    for (const auto &[child, devices] : devicesByChild(m_state)) {
        auto *header = new QHBoxLayout;
        header->addWidget(new LetterAvatar(child, 28, body()));
        auto *name = new QLabel(child, body());
        name->setObjectName(QStringLiteral("rail.child.") + child);
        name->setStyleSheet(QStringLiteral("font-weight: bold;"));
        header->addWidget(name, 1);
        const bool renamable = std::any_of(devices.cbegin(), devices.cend(), [&](const ChildDevice *d) {
            return canUseDeviceFeature(m_state, *d, QStringLiteral("devices")) && !isInOtherFamily(m_state.state(), *d);
        });
        if (renamable && m_callbacks.onRenameChild) {
            QPushButton *rename = flatButton(QStringLiteral("✎"), QStringLiteral("rail.child.") + child + QStringLiteral(".rename"), body());
            rename->setToolTip(s.childRename());
            auto callback = m_callbacks.onRenameChild;
            const QString childName = child;
            connect(rename, &QPushButton::clicked, this, [callback, childName] { callback(childName); });
            header->addWidget(rename);
        }
        column->addLayout(header);
        auto *block = new QFrame(body());
        block->setObjectName(QStringLiteral("rail.block"));
        block->setStyleSheet(QStringLiteral("#rail\\.block { border-left: 2px solid #D9DEE3; margin-left: 13px; }"));
        auto *list = new QVBoxLayout(block);
        list->setContentsMargins(8, 0, 0, 4);
        list->setSpacing(2);
        for (const ChildDevice *device : devices) {
            RailEntry::Options options;
            options.compact = true;
            options.selected = current && current->id == device->id;
            options.dot = isDeviceOnline(*device, now) ? kOnline : kNeutral;
            FamilyStore *state = &m_state;
            const QString id = device->id;
            options.onTap = [state, id] { state->selectDevice(id); };
            const bool otherFamily = device->familyId && m_state.state().ownFamilyId && *device->familyId != *m_state.state().ownFamilyId;
            if (m_callbacks.onRenameDevice && canManageDevice(m_state, *device)
                && hasFeatureAccess(m_state, *device, QStringLiteral("devices")) && !otherFamily) {
                auto callback = m_callbacks.onRenameDevice;
                const ChildDevice copy = *device;
                options.secondary = [callback, copy] { callback(copy); };
            }
            list->addWidget(new RailEntry(QStringLiteral("rail.device.") + device->id, devicePlatformGlyph(*device),
                                          device->name, options, block));
        }
        column->addWidget(block);
    }
    if (m_callbacks.onAddDevice) {
        QPushButton *add = flatButton(QStringLiteral("＋ ") + s.deviceAdd(), QStringLiteral("rail.addDevice"), body());
        connect(add, &QPushButton::clicked, this, m_callbacks.onAddDevice);
        column->addWidget(add, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    if (!m_versionLabel.isEmpty()) {
        auto *version = new QLabel(s.aboutVersionText(m_versionLabel), body());
        version->setObjectName(QStringLiteral("rail.version"));
        version->setAlignment(Qt::AlignCenter);
        version->setStyleSheet(QStringLiteral("color: #5F6B73; font-size: 11px;"));
        column->addWidget(version);
        if (m_callbacks.onCheckForUpdates) {
            QPushButton *check = flatButton(s.appUpdateCheck(), QStringLiteral("rail.checkUpdates"), body());
            connect(check, &QPushButton::clicked, this, m_callbacks.onCheckForUpdates);
            column->addWidget(check, 0, Qt::AlignCenter);
        }
    }
}

QWidget *devicePickerEntry(const ChildDevice &device, bool current, const QDateTime &now, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    const QString name = QStringLiteral("picker.") + device.id;
    entry->setObjectName(name);
    auto *row = new QHBoxLayout(entry);
    const bool online = isDeviceOnline(device, now);
    auto *icon = new QLabel(devicePlatformGlyph(device), entry);
    icon->setStyleSheet(QStringLiteral("font-size: 20px;"));
    row->addWidget(icon);
    row->addWidget(dotLabel(online ? kOnline : kNeutral, 8, entry), 0, Qt::AlignBottom);
    auto *texts = new QVBoxLayout;
    texts->addWidget(new QLabel(device.name, entry));
    auto *presence = new QLabel(presenceText(device, now), entry);
    presence->setObjectName(name + QStringLiteral(".presence"));
    presence->setStyleSheet(online ? QStringLiteral("color: #1E8C55;") : QStringLiteral("color: #5F6B73;"));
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
    child->setStyleSheet(QStringLiteral("font-weight: bold;"));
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
        line += newerChildVersion ? QStringLiteral("<span style=\"color:#D9653B\">%1</span>").arg(tail.toHtmlEscaped())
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
    logo->setStyleSheet(QStringLiteral("font-size: 64px; color: %1;").arg(QLatin1String(kPrimary)));
    column->addWidget(logo);
    auto *headline = new QLabel(s.deviceNoDevices(), view);
    headline->setAlignment(Qt::AlignCenter);
    headline->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16pt;"));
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
