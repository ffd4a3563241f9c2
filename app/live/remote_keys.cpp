#include "app/live/remote_keys.h"

#include "app/kit/app_theme.h"
#include "app/l10n/current_catalogue.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_view_text.h"

#include <array>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPushButton *keyButton(const QString &label, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(label, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    setStyleRole(b, QStringLiteral("chip"));
    return b;
}

QWidget *sideways(QWidget *row, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(row);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(row->sizeHint().height() + 14);
    return scroll;
}

} // namespace

TypingRow::TypingRow(RemoteControlSession *session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("typingRow"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(QStringLiteral("⌨"), this);
    h->addWidget(icon);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("typingRow.field"));
    m_field->setPlaceholderText(currentCatalogue().remoteTypeTextHint());
    h->addWidget(m_field, 1);
    auto *enter = keyButton(QStringLiteral("⏎"), QStringLiteral("typingRow.enter"), this);
    enter->setToolTip(QStringLiteral("Enter"));
    auto *back = keyButton(QStringLiteral("⌫"), QStringLiteral("typingRow.backspace"), this);
    back->setToolTip(QStringLiteral("Backspace"));
    h->addWidget(enter);
    h->addWidget(back);
    connect(m_field, &QLineEdit::textEdited, this, &TypingRow::onTypingRowChanged);
    const auto sendEnter = [this] {
        if (!m_session)
            return;
        m_session->sendRemoteInput(KeyInput{QStringLiteral("Enter"), m_session->heldModifiers().value()});
        m_last.clear();
        m_field->clear();
    };
    connect(enter, &QPushButton::clicked, this, sendEnter);
    connect(m_field, &QLineEdit::returnPressed, this, sendEnter);
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->sendRemoteInput(KeyInput{QStringLiteral("Backspace"), m_session->heldModifiers().value()});
    });
}

void TypingRow::onTypingRowChanged(const QString &n)
{
    if (!m_session)
        return;
    const ModifierSet held = m_session->heldModifiers().value();
    qsizetype j = 0;
    while (j < m_last.size() && j < n.size() && m_last.at(j) == n.at(j))
        ++j;
    const QString inserted = n.mid(j);
    static const QRegularExpression single(QStringLiteral("^[a-zA-Z0-9]$"));
    if (!held.isEmpty() && j == m_last.size() && single.match(inserted).hasMatch()) {
        const QString key = inserted.toLower();
        if (key == QLatin1String("v") && (held.contains(QStringLiteral("ctrl")) || held.contains(QStringLiteral("meta"))) &&
            !held.contains(QStringLiteral("alt")))
            m_session->pressPasteKey(held);
        else
            m_session->sendRemoteInput(KeyInput{key, held});
        m_field->setText(m_last);
        return;
    }
    for (qsizetype i = j; i < m_last.size(); ++i)
        m_session->sendRemoteInput(KeyInput{QStringLiteral("Backspace"), {}});
    if (!inserted.isEmpty())
        m_session->sendRemoteInput(TextInput{inserted.left(500)});
    const QString keep = n.size() <= 60 ? n : n.right(30);
    m_last = keep;
    if (keep != n) {
        m_field->setText(keep);
        m_field->setCursorPosition(int(keep.size()));
    }
}

ShortcutPanel::ShortcutPanel(RemoteControlSession *session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("shortcutPanel"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 4, 8, 4);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("shortcutPanel.hint"));
    m_hint->setWordWrap(true);
    setStyleRole(m_hint, QStringLiteral("secondary caption"));
    v->addWidget(m_hint);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    struct Toggle {
        const char *label;
        const char *mod;
    };
    for (const Toggle &t : {Toggle{"Ctrl", "ctrl"}, Toggle{"Shift", "shift"}, Toggle{"Alt", "alt"}, Toggle{"Win", "meta"}}) {
        auto *b = keyButton(QLatin1String(t.label), QStringLiteral("key.toggle.") + QLatin1String(t.mod), row);
        b->setCheckable(true);
        const QString mod = QLatin1String(t.mod);
        connect(b, &QPushButton::clicked, this, [this, mod] {
            if (m_session)
                m_session->heldModifiers().toggle(mod);
        });
        m_toggles.append({mod, b});
        h->addWidget(b);
    }
    struct Key {
        const char *label;
        const char *key;
        // Held by value: a braced list's array would end with the line
        // that builds the table.
        std::array<const char *, 2> own;
    };
    const QList<Key> keys{{"Esc", "Escape", {}},     {"Tab", "Tab", {}},          {"↑", "ArrowUp", {}},
                          {"↓", "ArrowDown", {}},    {"←", "ArrowLeft", {}},      {"→", "ArrowRight", {}},
                          {"Del", "Delete", {}},     {"Home", "Home", {}},        {"End", "End", {}},
                          {"PgUp", "PageUp", {}},    {"PgDn", "PageDown", {}},    {"F2", "F2", {}},
                          {"F5", "F5", {}},          {"⊞", "Meta", {}},           {"Alt+Tab", "Tab", {"alt"}},
                          {"Alt+F4", "F4", {"alt"}}, {"Ctrl+C", "c", {"ctrl"}},   {"Ctrl+V", "v", {"ctrl"}},
                          {"Ctrl+Z", "z", {"ctrl"}}, {"Ctrl+A", "a", {"ctrl"}},   {"Ctrl+Shift+Esc", "Escape", {"ctrl", "shift"}}};
    for (const Key &k : keys) {
        const QString name = QLatin1String(k.key);
        auto *b = keyButton(QString::fromUtf8(k.label), QStringLiteral("key.") + QString::fromUtf8(k.label), row);
        if (name == QLatin1String("Meta"))
            b->setToolTip(QStringLiteral("Win"));
        ModifierSet own;
        for (const char *m : k.own)
            if (m)
                own.insert(QLatin1String(m));
        const bool paste = QString::fromUtf8(k.label) == QLatin1String("Ctrl+V");
        connect(b, &QPushButton::clicked, this, [this, name, own, paste] {
            if (!m_session)
                return;
            const ModifierSet mods = own | m_session->heldModifiers().value();
            if (paste)
                m_session->pressPasteKey(mods);
            else
                m_session->sendRemoteInput(KeyInput{name, mods});
        });
        h->addWidget(b);
    }
    if (session && !session->isRelayMode()) {
        auto *sas = keyButton(QStringLiteral("Ctrl+Alt+Del"), QStringLiteral("key.sas"), row);
        connect(sas, &QPushButton::clicked, this, [this] {
            if (m_session)
                m_session->sendCtlMessage({{QStringLiteral("t"), QStringLiteral("sas")}});
        });
        h->addWidget(sas);
    }
    h->addStretch(1);
    v->addWidget(sideways(row, this));
    v->addWidget(new TypingRow(session, this));
    if (session)
        connect(&session->heldModifiers(), &HeldModifiers::changed, this, &ShortcutPanel::updateHeld);
    updateHeld();
}

void ShortcutPanel::updateHeld()
{
    const ModifierSet held = m_session ? m_session->heldModifiers().value() : ModifierSet{};
    QStringList labels;
    for (const auto &[mod, label] : {std::pair{"ctrl", "Ctrl"}, std::pair{"shift", "Shift"}, std::pair{"alt", "Alt"}, std::pair{"meta", "Win"}}) {
        if (held.contains(QLatin1String(mod)))
            labels << QLatin1String(label);
    }
    m_hint->setVisible(!labels.isEmpty());
    m_hint->setText(remoteViewText(QStringLiteral("k.modsOn"), {{QStringLiteral("keys"), labels.join(QStringLiteral(" + "))}}));
    for (const auto &[mod, button] : std::as_const(m_toggles)) {
        button->setChecked(held.contains(mod));
        // A held toggle is drawn filled, a released one like the other keys.
        setStyleRole(button, held.contains(mod) ? QStringLiteral("chip chosen") : QStringLiteral("chip"));
    }
}

AndroidActionRow::AndroidActionRow(RemoteControlSession *session, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("androidActionRow"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 4, 8, 4);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<const char *, const char *>> keys{{"Wake", "a.wake"},       {"Unlock", "a.unlock"},
                                                        {"Back", "a.back"},       {"AppHome", "a.home"},
                                                        {"Recents", "a.recents"}, {"Notifications", "a.notifications"},
                                                        {"LockScreen", "a.lock"}};
    QPointer<RemoteControlSession> guard(session);
    for (const auto &[key, text] : keys) {
        const QString name = QLatin1String(key);
        auto *b = keyButton(remoteViewText(QLatin1String(text)), QStringLiteral("android.") + name, row);
        connect(b, &QPushButton::clicked, this, [guard, name] {
            if (guard)
                guard->sendRemoteInput(KeyInput{name, {}});
        });
        h->addWidget(b);
    }
    h->addStretch(1);
    v->addWidget(sideways(row, this));
    v->addWidget(new TypingRow(session, this));
}
