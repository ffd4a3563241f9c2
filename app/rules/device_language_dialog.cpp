#include "app/rules/device_language_dialog.h"

#include "app/kit/access_rules.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/child_request_answer.h"
#include "app/service/family_store.h"
#include "app/service/policy_saves.h"
#include "app/service/signed_in_session.h"

#include <QPushButton>
#include <QVBoxLayout>

QStringList childAppLanguageOrder()
{
    QStringList codes{"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) {
        return nativeLanguageName(a) < nativeLanguageName(b); // QString compares UTF-16 code units
    });
    return codes;
}

DeviceLanguageDialog::DeviceLanguageDialog(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("deviceLanguage"));
}

void DeviceLanguageDialog::setupContent()
{
    const S &s = currentCatalogue();
    QPushButton *cancel = textButton(s.commonCancel(), QStringLiteral("cancelButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    QVBoxLayout *column = buildDialogLayout(body(), s.childDeviceLanguageTitle(), {cancel});
    auto *own = new QPushButton(s.childDeviceLanguageAsInstalled(), body());
    own->setObjectName(QStringLiteral("language:"));
    connect(own, &QPushButton::clicked, this, [this] { close(QString()); });
    column->addWidget(own);
    for (const QString &code : childAppLanguageOrder()) {
        auto *choice = new QPushButton(nativeLanguageName(code), body());
        choice->setObjectName(QStringLiteral("language:") + code);
        connect(choice, &QPushButton::clicked, this, [this, code] { close(code); });
        column->addWidget(choice);
    }
}

QCoro::Task<> pickDeviceLanguage(QPointer<QWidget> context, SignedInSession &session, QString deviceId)
{
    QPointer<SignedInSession> alive(&session);
    const ChildDevice *held = session.store().state().device(deviceId);
    if (!held || !context)
        co_return;
    if (!canEdit(session.store(), held)) {
        showSnackBar(context, featureDeniedText());
        co_return;
    }
    const QVariant result = co_await showAppDialog(context, new DeviceLanguageDialog);
    if (!alive || result.typeId() != QMetaType::QString)
        co_return;
    const ChildDevice *current = session.store().state().device(deviceId);
    if (!current)
        co_return;
    DevicePolicy next = current->policy;
    const QString code = result.toString();
    next.language = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
    std::exception_ptr failure;
    try {
        co_await putDevicePolicy(session, *current, std::move(next));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}
