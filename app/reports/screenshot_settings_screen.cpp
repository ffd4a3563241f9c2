#include "app/reports/screenshot_settings_screen.h"

#include "app/kit/app_theme.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/info_card.h"
#include "app/kit/rule_editor_openers.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/reports/screenshot_deletions.h"
#include "app/rules/policy_part_save.h"
#include "app/rules/switch_tile.h"
#include "app/service/api/service_api.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>


ScreenshotSettingsScreen::ScreenshotSettingsScreen(SignedInSession &session, ChildDevice device, QWidget *parent)
    : Screen(parent), m_session(session), m_device(std::move(device)), m_edit(m_device.policy.screenshots)
{
    setObjectName(QStringLiteral("screenshotSettings"));
    session.openScreens().add(this, [this] { close(); });
}

void ScreenshotSettingsScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new ScreenTopBar(this, s.screenshotsLongTitle(), body());
    m_save = new BusyActionButton(s.commonSave(), [this] { return save(); }, bar);
    m_save->setObjectName(QStringLiteral("screenshotSettings.save"));
    bar->layout()->addWidget(m_save);
    outer->addWidget(bar);

    auto *content = new QWidget(body());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(6);
    QFrame *info = infoCard(QStringLiteral("▣  ") + s.screenshotsName(), s.screenshotsSettingsNote(), content);
    info->setObjectName(QStringLiteral("screenshotSettings.info"));
    column->addWidget(info);

    auto *enabled = new SwitchTile(QStringLiteral("screenshotSettings.enabled"), s.screenshotsTurnOn(), QString(), content);
    m_enabled = enabled->toggle();
    connect(m_enabled, &QAbstractButton::clicked, this, [this](bool on) {
        m_edit.setScreenshotsEnabled(on);
        refresh();
    });
    column->addWidget(enabled);

    column->addWidget(new SectionHeader(s.screenshotsFrequency(), content));
    for (const int seconds : ScreenshotSettingsEdit::intervals()) {
        auto *choice = new QRadioButton(s.screenshotsEveryMinutes(seconds / 60), content);
        choice->setObjectName(QStringLiteral("screenshotSettings.interval.%1").arg(seconds));
        // Marked from the working copy: none when it holds another interval.
        choice->setAutoExclusive(false);
        connect(choice, &QRadioButton::clicked, this, [this, seconds] {
            m_edit.setScreenshotInterval(seconds);
            refresh();
        });
        m_choices.append(choice);
        column->addWidget(choice);
    }

    column->addWidget(new SectionHeader(s.screenshotsKeepFor(), content));
    auto *sliderRow = new QHBoxLayout;
    m_retention = new QSlider(Qt::Horizontal, content);
    m_retention->setObjectName(QStringLiteral("screenshotSettings.retention"));
    m_retention->setRange(1, 7);
    m_retention->setSingleStep(1);
    m_retention->setPageStep(1);
    m_retention->setTickPosition(QSlider::TicksBelow);
    m_retention->setTickInterval(1);
    connect(m_retention, &QSlider::valueChanged, this, [this](int value) {
        if (m_edit.setScreenshotRetention(value))
            refresh();
    });
    sliderRow->addWidget(m_retention, 1);
    m_retentionValue = new QLabel(content);
    m_retentionValue->setObjectName(QStringLiteral("screenshotSettings.retention.value"));
    setStyleRole(m_retentionValue, QStringLiteral("semibold"));
    sliderRow->addWidget(m_retentionValue);
    column->addLayout(sliderRow);
    m_retentionLine = new QLabel(content);
    m_retentionLine->setObjectName(QStringLiteral("screenshotSettings.retention.line"));
    setStyleRole(m_retentionLine, QStringLiteral("muted note"));
    column->addWidget(m_retentionLine);

    column->addSpacing(24);
    auto *remove = new QPushButton(QStringLiteral("🗑  ") + s.screenshotsDeleteAll(), content);
    remove->setObjectName(QStringLiteral("screenshotSettings.deleteAll"));
    setStyleRole(remove, QStringLiteral("outlined danger"));
    connect(remove, &QPushButton::clicked, this, [this] {
        QCoro::connect(deleteAll(), this, [] {});
    });
    column->addWidget(remove, 0, Qt::AlignLeading);
    column->addStretch(1);
    outer->addWidget(verticalScrollArea(content, body()), 1);
}

void ScreenshotSettingsScreen::apply()
{
    const ScreenshotSettings &working = m_edit.working();
    m_enabled->setChecked(working.enabled);
    for (int i = 0; i < m_choices.size(); ++i)
        m_choices.at(i)->setChecked(ScreenshotSettingsEdit::intervals().at(i) == working.intervalSec);
    {
        const QSignalBlocker quiet(m_retention);
        m_retention->setValue(working.retentionDays);
    }
    const QString days = currentCatalogue().commonDayCount(working.retentionDays);
    m_retentionValue->setText(days);
    m_retentionLine->setText(days);
}

QCoro::Task<> ScreenshotSettingsScreen::save()
{
    QPointer<ScreenshotSettingsScreen> self(this);
    QPointer<QWidget> context(window());
    // Onto the newest policy, not the one the screen opened with: a change
    // pushed while it was open is kept.
    QCoro::Task<bool> saving = savePolicyPartWithFeedback(context, m_session, m_device,
                                                          [edit = m_edit](const DevicePolicy &p) { return edit.appliedTo(p); });
    const bool saved = co_await std::move(saving);
    if (self && saved && !self->isFinished() && self->isVisible())
        self->close(true);
}

QCoro::Task<> ScreenshotSettingsScreen::deleteAll()
{
    if (m_deleting)
        co_return;
    m_deleting = true;
    QPointer<ScreenshotSettingsScreen> self(this);
    const S &s = currentCatalogue();
    QCoro::Task<bool> asking = showConfirmDialog(this, s.screenshotsDeleteAllConfirm(), s.commonCannotBeUndone());
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return;
    if (!yes) {
        self->m_deleting = false;
        co_return;
    }
    SignedInSession *session = &m_session;
    const ChildDevice device = m_device;
    QString failure;
    try {
        QCoro::Task<> removing = session->api().screenshots.deleteDeviceScreenshots(device);
        co_await std::move(removing);
    } catch (...) {
        failure = userText(std::current_exception());
    }
    if (!self)
        co_return;
    self->m_deleting = false;
    if (failure.isEmpty())
        Q_EMIT screenshotDeletionsOf(*session).deleted(device.id);
    // A failure is told here too, for as long as a result would be.
    if (!self->isFinished())
        showSnackBar(self, failure.isEmpty() ? s.commonDeleted() : failure, 4000);
}

void registerScreenshotScreens()
{
    setRuleEditorFactory(QStringLiteral("screenshotSettings"), [](SignedInSession &session, const ChildDevice &device) {
        return new ScreenshotSettingsScreen(session, device);
    });
}
