#include "app/devices/child_app_update_card.h"
#include "app/kit/text_label.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/api/device_api.h"
#include "app/l10n/user_text.h"
#include "app/kit/shown_task.h"
#include "app/kit/access_rules.h"
#include "app/kit/snack_bar.h"
#include "app/kit/versions.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qint64 kCooldownMs = 90 * 1000;
constexpr qint64 kReportFreshMs = 3600 * 1000;
} // namespace

std::optional<QString> childAppManifestKey(const ChildDevice &device)
{
    if (device.platform == DevicePlatform::windows)
        return isLiteChildApp(device.status) ? QStringLiteral("child-lite") : QStringLiteral("child-windows");
    if (device.platform == DevicePlatform::android)
        return QStringLiteral("child-android");
    return std::nullopt;
}

std::optional<QString> childAppManifestEntry(const ChildAppManifest &manifest, const ChildDevice &device)
{
    const std::optional<QString> key = childAppManifestKey(device);
    if (!key)
        return std::nullopt;
    return manifest.version(*key);
}

bool isChildAppUpdateAvailable(const ChildAppManifest &manifest, const ChildDevice &device)
{
    const std::optional<QString> published = childAppManifestEntry(manifest, device);
    const std::optional<QString> reported = device.status.appVersion;
    return published && reported && isValidVersion(*reported) && compareVersions(*published, *reported) > 0;
}

QHash<QString, ChildUpdateRequest> &childUpdateRequests(SignedInSession &session)
{
    const QString name = QStringLiteral("childUpdateRequests");
    auto *held = session.controller<ChildUpdateRequests>(name);
    if (!held) {
        held = new ChildUpdateRequests;
        held->setObjectName(name);
        session.adoptController(held);
    }
    return held->byDevice;
}

QString childUpdateFailureText(const QString &err)
{
    const S &s = currentCatalogue();
    const QString stage = err.section(QLatin1Char(':'), 0, 0);
    if (stage == QLatin1String("download"))
        return s.childUpdateReasonDownload();
    if (stage == QLatin1String("manifest"))
        return s.childUpdateReasonManifest();
    if (stage == QLatin1String("signer"))
        return s.childUpdateReasonSigner();
    if (stage == QLatin1String("sha"))
        return s.childUpdateReasonSha();
    if (stage == QLatin1String("installer"))
        return s.childUpdateReasonInstaller();
    if (stage == QLatin1String("other") || stage == QLatin1String("launch") || err.isEmpty())
        return s.commonUnknownError();
    return err;
}

std::optional<ChildUpdateLine> childUpdateLine(const std::optional<ChildUpdateRequest> &request,
                                               const std::optional<UpdateRequestState> &report, const QDateTime &now)
{
    const S &s = currentCatalogue();
    const bool answers = report
        && ((request && report->req == request->req)
            || (!request && report->at && report->at->msecsTo(now) < kReportFreshMs));
    if (!answers) {
        if (!request)
            return std::nullopt;
        if (!request->online)
            return ChildUpdateLine{s.childUpdateOffline(), false, false};
        if (request->at.msecsTo(now) <= kCooldownMs)
            return ChildUpdateLine{s.childAppUpdateRequested(), false, true};
        return ChildUpdateLine{s.childUpdateNoReply(), true, false};
    }
    const QString version = report->version.value_or(QString());
    const QString &state = report->state;
    if (state == QLatin1String("checking"))
        return ChildUpdateLine{s.childUpdateChecking(), false, true};
    if (state == QLatin1String("downloading"))
        return ChildUpdateLine{s.childUpdateDownloading(version), false, true};
    if (state == QLatin1String("updating"))
        return ChildUpdateLine{s.childUpdateInstalling(version), false, true};
    if (state == QLatin1String("notified"))
        return ChildUpdateLine{s.childUpdateNotified(), false, false};
    if (state == QLatin1String("upToDate"))
        return ChildUpdateLine{s.childAppAlreadyLatest(), false, false};
    if (state == QLatin1String("busy"))
        return ChildUpdateLine{s.childUpdateBusy(), false, false};
    if (state == QLatin1String("failed")) {
        const QString err = report->err.value_or(QString());
        const QString text = err == QLatin1String("unsigned") ? s.childUpdateUnsignedBuild()
                                                              : s.childUpdateFailedWith(childUpdateFailureText(err));
        return ChildUpdateLine{text, true, false};
    }
    return ChildUpdateLine{s.childAppUpdateRequested(), false, true};
}

QCoro::Task<DeviceUpdateReply> requestDeviceUpdate(const DeviceApi &devices, QString deviceId)
{
    const DeviceUpdateReply result = co_await devices.requestUpdate(deviceId);
    co_return result;
}

ChildAppUpdateCard::ChildAppUpdateCard(SignedInSession &session, const ChildDevice &device, ChildAppManifest &manifest,
                                       QWidget *parent)
    : Component(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_manifest(manifest)
{
    setObjectName(QStringLiteral("childUpdateCard"));
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, [this] { rebuild(); });
    scheduleCooldownRefresh();
}

void ChildAppUpdateCard::scheduleCooldownRefresh()
{
    m_refresh.stop();
    const auto it = childUpdateRequests(m_session).constFind(m_deviceId);
    if (it == childUpdateRequests(m_session).cend())
        return;
    const qint64 age = it->at.msecsTo(QDateTime::currentDateTimeUtc());
    if (age <= kCooldownMs)
        m_refresh.start(int(kCooldownMs + 1000 - age));
}

QStringList ChildAppUpdateCard::shownInputs() const
{
    const ChildDevice *device = findStateDevice(m_state, m_deviceId);
    if (!device)
        return {};
    const auto request = childUpdateRequests(m_session).constFind(m_deviceId);
    const bool requested = request != childUpdateRequests(m_session).cend();
    const std::optional<UpdateRequestState> &report = device->status.updateRequest;
    return {device->status.appVersion.value_or(QString()), device->status.appSource.value_or(QString()),
            QString::number(int(device->platform)), canEdit(m_state) ? QStringLiteral("edit") : QString(),
            childAppManifestEntry(m_manifest, *device).value_or(QString()),
            requested ? request->at.toString(Qt::ISODateWithMs) + QString::number(request->online) + request->req.value_or(QString())
                      : QString(),
            report ? report->state + report->req.value_or(QString()) + report->version.value_or(QString()) + report->err.value_or(QString())
                   : QString()};
}

void ChildAppUpdateCard::followState()
{
    if (isBuilt() && shownInputs() != m_builtFrom)
        rebuild();
}

void ChildAppUpdateCard::setupContent()
{
    m_builtFrom = shownInputs();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    const ChildDevice *found = findStateDevice(m_state, m_deviceId);
    if (!found || !isChildAppUpdateAvailable(m_manifest, *found))
        return;
    const ChildDevice &device = *found;
    const S &s = currentCatalogue();
    const bool lite = isLiteChildApp(device.status);
    const bool fromStore = device.status.appSource == QStringLiteral("play");
    const bool editable = canEdit(m_state) && !lite && !fromStore;
    QFrame *card = dashboardCard(QStringLiteral("childUpdate"), QString(), body());
    setStyleRole(card, QStringLiteral("updateCard"));
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    delete column->takeAt(0)->widget(); // no heading: the title row says it all
    auto *row = new QHBoxLayout;
    auto *title = new TextLabel(s.childUpdateVersionAvailable(device.status.appVersion.value_or(QString()),
                                                           childAppManifestEntry(m_manifest, device).value_or(QString())),
                             card);
    title->setObjectName(QStringLiteral("childUpdate.title"));
    title->setWordWrap(true);
    setStyleRole(title, QStringLiteral("bold"));
    row->addWidget(title, 1);
    const bool requested = childUpdateRequests(m_session).contains(m_deviceId);
    if (editable) {
        if (m_sending) {
            row->addWidget(progressMark(QStringLiteral("childUpdate.progress"), card));
        } else {
            auto *button = new QPushButton(requested ? s.commonSendAgain() : s.deviceUpdateNow(), card);
            button->setObjectName(QStringLiteral("childUpdate.button"));
            connect(button, &QPushButton::clicked, this, [this] { startShown(this, requestChildAppUpdate()); });
            row->addWidget(button);
        }
    }
    column->addLayout(row);
    const QString hint = lite ? s.childUpdateLiteManual()
        : fromStore           ? s.childUpdateViaStore()
        : device.platform == DevicePlatform::android ? s.childUpdateWillNotify()
                                                     : s.childUpdateSilent();
    auto *hintLabel = new TextLabel(hint, card);
    hintLabel->setObjectName(QStringLiteral("childUpdate.hint"));
    hintLabel->setWordWrap(true);
    setStyleRole(hintLabel, QStringLiteral("muted"));
    column->addWidget(hintLabel);
    if (!editable)
        return;
    const auto request = childUpdateRequests(m_session).constFind(m_deviceId);
    const std::optional<ChildUpdateRequest> last =
        request == childUpdateRequests(m_session).cend() ? std::nullopt : std::optional<ChildUpdateRequest>(*request);
    const auto line = childUpdateLine(last, device.status.updateRequest, QDateTime::currentDateTimeUtc());
    if (!line)
        return;
    const QString mark = line->inProgress ? QStringLiteral("⟳ ") : line->isError ? QStringLiteral("⚠ ") : QStringLiteral("ⓘ ");
    auto *lineLabel = new TextLabel(mark + line->text, card);
    lineLabel->setObjectName(QStringLiteral("childUpdate.line"));
    lineLabel->setProperty("isError", line->isError);
    lineLabel->setProperty("inProgress", line->inProgress);
    lineLabel->setWordWrap(true);
    setStyleRole(lineLabel, line->isError ? QStringLiteral("red") : QStringLiteral("ink"));
    column->addWidget(lineLabel);
}

QCoro::Task<> ChildAppUpdateCard::requestChildAppUpdate()
{
    if (m_sending)
        co_return;
    m_sending = true;
    rebuild();
    QPointer<ChildAppUpdateCard> self(this);
    QPointer<QWidget> context(window());
    ChildAppManifest &manifest = m_manifest;
    FamilyStore &state = m_state;
    SignedInSession &session = m_session;
    const QString id = m_deviceId;
    try {
        co_await manifest.refresh();
        const ChildDevice *device = self ? findStateDevice(state, id) : nullptr;
        if (!device || !isChildAppUpdateAvailable(manifest, *device)) {
            if (context)
                showSnackBar(context, currentCatalogue().childAppAlreadyLatest());
        } else {
            const DeviceUpdateReply reply = co_await requestDeviceUpdate(session.api().devices, id);
            childUpdateRequests(session).insert(id, ChildUpdateRequest{QDateTime::currentDateTimeUtc(), reply.online, reply.requestedAt});
            if (self)
                self->scheduleCooldownRefresh();
        }
    } catch (const ServiceFailure &error) {
        if (context)
            showSnackBar(context, userText(error));
    } catch (const std::exception &) {
        if (context)
            showSnackBar(context, currentCatalogue().appUpdateFailed());
    }
    if (self) {
        self->m_sending = false;
        self->rebuild();
    }
}
