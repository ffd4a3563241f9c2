#include "app/calls/ios_call_flow.h"

#include "app/account/browser_opener.h"
#include "app/calls/call_choice_sheet.h"
#include "app/calls/call_texts.h"
#include "app/l10n/history_text.h"
#include "app/calls/calls_registration.h"
#include "app/devices/text_entry_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/snack_bar.h"
#include "app/rules/child_request_answer.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace {

QString contactOf(const ChildDevice &device)
{
    return device.policy.ios ? device.policy.ios->value(QStringLiteral("contact")).toString().trimmed() : QString();
}

QCoro::Task<> saveContact(SignedInSession &session, QString deviceId, QString contact)
{
    const ChildDevice *held = session.store().state().device(deviceId);
    if (!held)
        co_return;
    ChildDevice device = *held;
    DevicePolicy policy = device.policy;
    QJsonObject ios = policy.ios.value_or(QJsonObject());
    ios.insert(QStringLiteral("contact"), contact);
    policy.ios = ios;
    co_await putDevicePolicy(session, device, policy);
}

QCoro::Task<std::optional<QString>> askContact(QWidget *context, QString initial)
{
    // Named values: this compiler destroys temporaries passed by value to a coroutine twice.
    const QString title = historyText(QStringLiteral("contact"));
    const QString label;
    const std::optional<QString> hint = historyText(QStringLiteral("contactHint"));
    const std::optional<QString> entered = co_await promptTextEntry(context, title, label, initial, 100, hint);
    if (!entered || entered->trimmed().isEmpty())
        co_return std::nullopt;
    co_return entered->trimmed();
}

QCoro::Task<> runIosCall(SignedInSession *session, ChildDevice device, QWidget *context,
                         std::function<webrtc::MediaEngine &()> engine)
{
    QPointer<QWidget> page(context);
    if (device.status.features.contains(QStringLiteral("call"))) {
        auto *sheet = new CallChoiceSheet(historyText(QStringLiteral("callTitle")), {},
                                          {{QStringLiteral("video"), callText(QStringLiteral("video")), {}},
                                           {QStringLiteral("audio"), callText(QStringLiteral("audio")), {}},
                                           {QStringLiteral("other"), historyText(QStringLiteral("otherCall")),
                                            historyText(QStringLiteral("otherSub"))}});
        const QVariant choice = co_await showModalSheet(page, sheet);
        if (!page || !choice.isValid())
            co_return;
        if (choice.toString() != QLatin1String("other")) {
            openOutgoingCall(*session, engine(), device, choice.toString() == QLatin1String("video"));
            co_return;
        }
    }
    if (!page)
        co_return;
    QString contact = contactOf(device);
    if (contact.isEmpty()) {
        const QString none;
        const std::optional<QString> entered = co_await askContact(page, none);
        if (!entered || !page)
            co_return;
        contact = *entered;
        startDetached(saveContact(*session, device.id, contact));
    }
    QList<CallChoiceSheet::Choice> choices;
    if (isPhoneContact(contact))
        choices.append({QStringLiteral("tel"), historyText(QStringLiteral("phone")), {}});
    choices.append({QStringLiteral("edit"), historyText(QStringLiteral("contactEdit")), {}});
    const QVariant choice = co_await showModalSheet(
        page, new CallChoiceSheet(historyText(QStringLiteral("callTitle")), contact, choices,
                                  historyText(QStringLiteral("callNote"))));
    if (!page || !choice.isValid())
        co_return;
    if (choice.toString() == QLatin1String("edit")) {
        const std::optional<QString> entered = co_await askContact(page, contact);
        if (entered && page)
            startDetached(saveContact(*session, device.id, *entered));
        co_return;
    }
    if (!openInSystemBrowser(telAddress(contact)) && page)
        showSnackBar(page, historyText(QStringLiteral("callFail")), 4000);
}

} // namespace

bool isPhoneContact(const QString &contact)
{
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9 .\\-]{6,}$"));
    return phone.match(contact.trimmed()).hasMatch();
}

QUrl telAddress(const QString &contact)
{
    static const QRegularExpression separators(QStringLiteral("[ .\\-]"));
    QString number = contact.trimmed();
    number.remove(separators);
    return QUrl(QStringLiteral("tel:") + number);
}

void callChildAction(SignedInSession &session, const ChildDevice &device, QWidget *context,
                     const std::function<webrtc::MediaEngine &()> &engine)
{
    startDetached(runIosCall(&session, device, context, engine));
}
