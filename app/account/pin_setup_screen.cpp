#include "app/account/pin_setup_screen.h"

#include "app/account/local_lock_controller.h"
#include "app/account/lock_page_layout.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/pin_field.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/kit/screen_top_bar.h"

#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

PinSetupScreen::PinSetupScreen(LocalLockController *controller, std::function<void()> done, bool change,
                               QWidget *parent)
    : Screen(parent)
    , m_controller(controller)
    , m_done(std::move(done))
    , m_change(change)
{
    setObjectName(QStringLiteral("pinSetupScreen"));
}

void PinSetupScreen::setupContent()
{
    const S &texts = currentTexts();
    QWidget *page = body();
    if (m_change) {
        // A title bar with the way back above the page.
        auto *layout = new QVBoxLayout(body());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(new ScreenTopBar(this, texts.pinChange(), body()));
        page = new QWidget(body());
        layout->addWidget(page, 1);
    }
    QVBoxLayout *column = buildLockPage(page, {LockIconName::pin, texts.pinSetTitle(), texts.pinSetExplainer(), !m_change});
    column->addSpacing(8);
    m_first = new PinField({texts.pinNew(), std::nullopt, {}, true}, page);
    m_first->setObjectName(QStringLiteral("newPinField"));
    column->addWidget(m_first);
    m_second = new PinField({texts.pinEnterAgain(), m_errorText, [this] { save(); }, false}, page);
    m_second->setObjectName(QStringLiteral("repeatPinField"));
    column->addWidget(m_second);
    QPushButton *saveButton = wideButton(texts.pinSave(), QStringLiteral("savePinButton"), true, page);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(saveButton);
    // Enter in the first field moves on to the second.
    connect(m_first->input(), &QLineEdit::returnPressed, m_second->input(), [this] { m_second->input()->setFocus(); });
}

QCoro::Task<void> PinSetupScreen::save()
{
    QPointer<PinSetupScreen> self(this);
    QPointer<LocalLockController> controller = m_controller;
    if (m_saving || !controller || !m_first || !m_second)
        co_return;
    const S &texts = currentTexts();
    const QString pin = m_first->text();
    if (!isValidPinFormat(pin))
        m_errorText = texts.pinLengthRule();
    else if (m_second->text() != pin)
        m_errorText = texts.pinEntriesDoNotMatch();
    else
        m_errorText.reset();
    m_second->setErrorText(m_errorText);
    if (m_errorText)
        co_return;
    m_saving = true;
    std::optional<QString> failure;
    try {
        co_await controller->setParentPin(pin);
    } catch (const std::exception &) {
        failure = saveFailedText(std::current_exception());
    }
    if (!self)
        co_return;
    m_saving = false;
    if (failure) {
        m_errorText = failure;
        m_second->setErrorText(m_errorText);
        co_return;
    }
    if (m_done)
        m_done();
}
