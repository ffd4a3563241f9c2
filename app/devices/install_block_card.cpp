/*
 * Works out new install rules from old ones in small functions without side effects, and builds a
 * card whose controls hand those functions to applyDevicePolicyChange(). That method applies the
 * change to the store's copy of the device, redraws the card from the result and then sends the
 * policy; a refusal brings the earlier copy back. setupContent() draws from m_device, so a change
 * has to land there before the rebuild is scheduled.
 */
#include "app/devices/install_block_card.h"

#include "app/devices/device_commands.h"
#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/kit/shown_task.h"
#include "app/kit/access_rules.h"
#include "app/kit/snack_bar.h"
#include "app/kit/app_theme.h"
#include "app/kit/wrapped_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

InstallRules setInstallBlock(const InstallRules &rules, bool on, const QDateTime &now)
{
    // Both directions start from default rules. Switching off therefore drops the allowed apps and
    // the start moment, and switching on does not carry over a window that was open.
    InstallRules next;
    if (!on)
        return next;
    next.block = true;
    // Blocking that is already on keeps its start: on since 09:00 and set on again at 10:00 stays
    // 09:00. It becomes now when blocking was off or had no start.
    next.since = rules.block && rules.since ? rules.since : std::optional<QDateTime>(now);
    next.allowApps = rules.allowApps;
    return next;
}

InstallRules allowInstallsFor30Min(const InstallRules &rules, const QDateTime &now)
{
    InstallRules next = rules;
    next.allowFrom = now;
    // Counted from now and not from an earlier end, so a call at 14:10 gives 14:40 even if a
    // window was open until 14:30.
    next.allowUntil = now.addSecs(30 * 60);
    return next;
}

InstallRules endAllowedWindow(const InstallRules &rules, const QDateTime &now)
{
    InstallRules next = rules;
    // Only a window still running is cut short: with an end of 14:40 and now 14:20 the end becomes
    // 14:20. One that has run out keeps its real end, and rules without a window stay as they are.
    if (rules.allowUntil && *rules.allowUntil > now)
        next.allowUntil = now;
    return next;
}

namespace {
// The one place that picks the key, so that allowing an attempt and looking it up later agree on
// id or name.
QString attemptKey(const BlockedInstall &attempt)
{
    return attempt.id ? *attempt.id : attempt.name;
}
} // namespace

InstallRules allowBlockedApp(const InstallRules &rules, const BlockedInstall &attempt)
{
    InstallRules next = rules;
    next.allowApps.insert(attemptKey(attempt));
    return next;
}

bool isAttemptAllowed(const InstallRules &rules, const BlockedInstall &attempt)
{
    const QString key = attemptKey(attempt);
    // Compares entry by entry because a plain lookup would respect letter case: a stored "Chess"
    // has to match an attempt called "chess".
    return std::any_of(rules.allowApps.cbegin(), rules.allowApps.cend(),
                       [&](const QString &app) { return app.compare(key, Qt::CaseInsensitive) == 0; });
}

QString formatAttemptTime(const QDateTime &at, const QDateTime &now)
{
    const QDateTime local = at.toLocalTime();
    const QString clock = local.toString(QStringLiteral("HH:mm"));
    // Both days are taken in local time. At UTC+2 an attempt at 22:30 UTC on 2 March is 00:30 on 3
    // March, so for a reader on 3 March it counts as today and shows the clock alone.
    if (local.date() == now.toLocalTime().date())
        return clock;
    return QStringLiteral("%1/%2 %3").arg(local.date().day()).arg(local.date().month()).arg(clock);
}

InstallBlockCard::InstallBlockCard(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : Component(parent), m_session(session)
    , m_state(session.store()), m_device(device)
{
    setObjectName(QStringLiteral("installBlockCard"));
}

void InstallBlockCard::setupContent()
{
    const S &s = currentCatalogue();
    const InstallRules &rules = m_device.policy.install;
    const bool android = m_device.platform == DevicePlatform::android;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *card = dashboardCard(QStringLiteral("installBlock"), s.installsBlockTitle(), body());
    outer->addWidget(card);
    // The cast is unchecked and relies on dashboardCard() giving its frame a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    // The long description wraps beside the switch (a check box's own text
    // cannot wrap and was cut at the card's edge).
    const QString description = android ? s.installsBlockAndroidDescription() : s.installsBlockDesktopDescription();
    auto *toggle = new QCheckBox(card);
    // The box has no text of its own, so a screen reader gets the description from here.
    toggle->setAccessibleName(description);
    toggle->setObjectName(QStringLiteral("installBlock.switch"));
    toggle->setChecked(rules.block);
    if (rules.block)
        setStyleRole(toggle, QStringLiteral("redWhenOn"));
    // Connected after setChecked(), so that building the card for a blocked device does not count
    // as a toggle and save the rules again.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) {
        QCoro::connect(applyDevicePolicyChange([on](const InstallRules &r, const QDateTime &t) {
                           return setInstallBlock(r, on, t);
                       }),
                       this, [] {});
    });
    auto *toggleRow = new QHBoxLayout;
    toggleRow->addWidget(toggle, 0, Qt::AlignTop);
    auto *toggleText = new WrappedLabel(description, card);
    toggleText->setObjectName(QStringLiteral("installBlock.description"));
    toggleRow->addWidget(toggleText, 1);
    column->addLayout(toggleRow);
    // With blocking off the card ends at the switch; the window, the attempts and the note make
    // sense only while it is on.
    if (!rules.block)
        return;
    auto error = [&](const QString &name, const QString &text) {
        auto *label = new QLabel(text, card);
        label->setObjectName(name);
        label->setWordWrap(true);
        setStyleRole(label, QStringLiteral("red"));
        column->addWidget(label);
    };
    if (!m_device.status.features.contains(QStringLiteral("noInstall")))
        error(QStringLiteral("installBlock.unsupported"), QStringLiteral("⚠ ") + s.deviceNeedsNewChildApp());
    // Judged once per build, with the end itself outside the window. That is why
    // endAllowedWindow() can set the end to now and have the next build show the window as closed.
    const bool paused = rules.allowUntil && now < *rules.allowUntil;
    auto *window = new QHBoxLayout;
    if (paused) {
        auto *until = new QLabel(s.installsAllowedUntil(rules.allowUntil->toLocalTime().toString(QStringLiteral("HH:mm"))), card);
        until->setObjectName(QStringLiteral("installBlock.pausedUntil"));
        setStyleRole(until, QStringLiteral("bold"));
        window->addWidget(until, 1);
        auto *resume = new QPushButton(s.installsBlockAgainNow(), card);
        resume->setObjectName(QStringLiteral("installBlock.resume"));
        connect(resume, &QPushButton::clicked, this,
                [this] { startShown(this, applyDevicePolicyChange(endAllowedWindow)); });
        window->addWidget(resume);
    } else {
        auto *allow = new QPushButton(s.installsAllowFor30Minutes(), card);
        allow->setObjectName(QStringLiteral("installBlock.allow30"));
        connect(allow, &QPushButton::clicked, this,
                [this] { startShown(this, applyDevicePolicyChange(allowInstallsFor30Min)); });
        window->addWidget(allow);
        window->addStretch(1);
    }
    column->addLayout(window);
    const QList<BlockedInstall> &attempts = m_device.status.installBlocked;
    if (!attempts.isEmpty()) {
        auto *heading = new QLabel(s.appsRecentlyBlocked(), card);
        heading->setObjectName(QStringLiteral("installBlock.recent"));
        setStyleRole(heading, QStringLiteral("bold"));
        column->addWidget(heading);
    }
    // Takes the first five in list order, or fewer when the list is shorter. The index goes into
    // the object names, so a row's name follows its place and not its app.
    for (int i = 0; i < qMin(5, int(attempts.size())); ++i) {
        // A copy, because the button's handler runs after this method has returned, and m_device,
        // which holds the list, is replaced with each change.
        const BlockedInstall attempt = attempts.at(i);
        const QString name = QStringLiteral("installBlock.attempt%1").arg(i);
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(attempt.name, card);
        title->setObjectName(name);
        texts->addWidget(title);
        if (attempt.at) {
            auto *time = new QLabel(formatAttemptTime(*attempt.at, now), card);
            time->setObjectName(name + QStringLiteral(".time"));
            setStyleRole(time, QStringLiteral("muted"));
            texts->addWidget(time);
        }
        row->addLayout(texts, 1);
        if (isAttemptAllowed(rules, attempt)) {
            auto *allowed = new QLabel(s.appsAllowedState(), card);
            allowed->setObjectName(name + QStringLiteral(".allowed"));
            setStyleRole(allowed, QStringLiteral("green"));
            row->addWidget(allowed);
        } else {
            auto *allow = new QPushButton(s.rulesAlwaysAllow(), card);
            allow->setObjectName(name + QStringLiteral(".allow"));
            allow->setFlat(true);
            connect(allow, &QPushButton::clicked, this, [this, attempt] {
                QCoro::connect(applyDevicePolicyChange([attempt](const InstallRules &r, const QDateTime &) {
                                   return allowBlockedApp(r, attempt);
                               }),
                               this, [] {});
            });
            row->addWidget(allow);
        }
        column->addLayout(row);
    }
    auto *note = new QLabel(QStringLiteral("ⓘ ") + (android ? s.installsAndroidNote() : s.installsStandardAccountHint()), card);
    note->setObjectName(QStringLiteral("installBlock.note"));
    note->setWordWrap(true);
    setStyleRole(note, QStringLiteral("muted"));
    column->addWidget(note);
}

// Runs one change from click to saved policy. Everything up to the first co_await happens within
// the click, so the card is already updated while the request is on its way.
QCoro::Task<> InstallBlockCard::applyDevicePolicyChange(Change change)
{
    // The window and not the card, so that a failure can still be shown when the card has been
    // closed during the save.
    QPointer<QWidget> context(window());
    if (!canEdit(m_state)) {
        showSnackBar(context, featureDeniedText());
        scheduleRebuild(); // the switch goes back
        co_return;
    }
    // Starts from the store's copy, since the whole policy is sent: the card's own copy may be
    // older and would undo rules changed elsewhere. It serves only when the store no longer lists
    // the device.
    const ChildDevice *held = findStateDevice(m_state, m_device.id);
    const ChildDevice previous = held ? *held : m_device;
    ChildDevice next = previous;
    next.policy.install = change(previous.policy.install, QDateTime::currentDateTimeUtc());
    m_device = next;
    scheduleRebuild();
    // The card can be destroyed while the request runs, so after the wait its members are reached
    // through this pointer alone.
    QPointer<InstallBlockCard> self(this);
    try {
        co_await putDevicePolicy(m_session, next.id, next.policy);
    } catch (const ServiceFailure &error) {
        // The card goes back to the copy from before the change, while the message below depends
        // on the window and appears even without the card.
        if (self) {
            self->m_device = previous;
            self->scheduleRebuild();
        }
        if (context)
            showSnackBar(context, userText(error));
    }
}
