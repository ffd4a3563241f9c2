#include "app/devices/add_device_screen.h"

#include "app/devices/age_preset.h"
#include "app/devices/age_preset_card.h"
#include "app/l10n/user_text.h"
#include "app/devices/pairing_code_panel.h"
#include "app/devices/pairing_request.h"
#include "app/devices/tv_guide_screen.h"
#include "app/devices/tv_link_screen.h"
#include "app/devices/tv_screen_text.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <set>

namespace {

QStringList childNamesOf(const FamilyStore &store)
{
    std::set<QString> names;
    for (const ChildDevice &d : store.state().devices) {
        const QString n = d.childName.trimmed();
        if (!n.isEmpty())
            names.insert(n);
    }
    return QStringList(names.begin(), names.end());
}

} // namespace

AddDeviceScreen::AddDeviceScreen(SignedInSession &session, std::optional<QString> initialChildName, DeviceClock clock,
                                 QWidget *parent)
    : Screen(parent)
    , m_session(session)
    , m_store(session.store())
    , m_sessionGuard(&session)
    , m_clock(clock ? std::move(clock) : systemDeviceClock())
{
    setObjectName(QStringLiteral("addDeviceScreen"));
    const FamilyStore &store = m_store;
    m_childNames = childNamesOf(store);
    const QString initial = initialChildName.value_or(QString()).trimmed();
    if (!initial.isEmpty() && m_childNames.contains(initial))
        m_selectedChild = initial;
    else if (!m_childNames.isEmpty())
        m_selectedChild = m_childNames.first();

    restorePendingLink();
}

void AddDeviceScreen::restorePendingLink()
{
    // A still valid code of this child is shown again at once; only a
    // device that appears after this moment completes it.
    const FamilyState &state = m_store.state();
    const auto held = state.pairingCodes.constFind(pairingChildName());
    if (held != state.pairingCodes.constEnd() && held->expiresAt > m_clock()) {
        m_pendingCode = *held;
        m_knownDeviceIds.clear();
        for (const ChildDevice &d : state.devices)
            m_knownDeviceIds.insert(d.id);
    }
    m_observer = connect(&m_store, &FamilyStore::changed, this, [this] { checkLinkedDevice(); });
}

AddDeviceScreen::~AddDeviceScreen()
{
    if (m_sessionGuard)
        QObject::disconnect(m_observer);
}

QString AddDeviceScreen::pairingChildName() const
{
    return m_selectedChild ? *m_selectedChild : m_name.trimmed();
}

DevicePolicy AddDeviceScreen::policyForRequest() const
{
    if (m_selectedChild) {
        for (const ChildDevice &d : m_store.state().devices) {
            if (d.childName.trimmed() == *m_selectedChild)
                return d.policy;
        }
    }
    return presetPolicyForAge(m_age);
}

void AddDeviceScreen::requestPairingCode()
{
    if (m_busy)
        return;
    const QString name = pairingChildName();
    if (name.isEmpty()) {
        m_errorText = currentTexts().childNameRequired();
        rebuild();
        return;
    }
    m_busy = true;
    m_errorText.reset();
    rebuild();
    m_knownDeviceIds.clear();
    for (const ChildDevice &d : m_store.state().devices)
        m_knownDeviceIds.insert(d.id);
    startDetached(runPairingRequest(this, m_sessionGuard, name, policyForRequest()));
}

QCoro::Task<> AddDeviceScreen::runPairingRequest(QPointer<AddDeviceScreen> self, QPointer<SignedInSession> session, QString name,
                                                 DevicePolicy policy)
{
    std::optional<PairingCode> code;
    std::exception_ptr error;
    try {
        code = co_await postPairingRequest(*session, name, policy);
    } catch (...) {
        error = std::current_exception();
    }
    // A reply after the screen closed still updates the store's codes.
    if (code && session)
        session->store().setPairingCode(name, *code);
    if (!self || self->isFinished())
        co_return;
    if (code) {
        self->m_pendingCode = code;
    } else {
        self->m_errorText = serviceMessageText(error);
        self->m_pendingCode.reset();
    }
    self->m_busy = false;
    self->rebuild();
}

void AddDeviceScreen::checkLinkedDevice()
{
    if (!m_pendingCode || isFinished())
        return;
    const QString awaited = pairingChildName();
    const ChildDevice *found = nullptr;
    for (const ChildDevice &d : m_store.state().devices) {
        if (!m_knownDeviceIds.contains(d.id) && d.childName.trimmed().toLower() == awaited.toLower()) {
            found = &d;
            break;
        }
    }
    if (!found)
        return;
    const QString deviceId = found->id;
    const QString deviceName = found->name;
    m_pendingCode.reset();
    const QString notice = textTables::pairing().text(
        QStringLiteral("linked"), {{QStringLiteral("device"), deviceName}, {QStringLiteral("child"), awaited}});
    Navigator *root = rootNavigator();
    QWidget *context = root ? static_cast<QWidget *>(root) : window();
    // Changed after this pass of the store's listeners: they then all see
    // the selection.
    QPointer<SignedInSession> session = m_sessionGuard;
    QMetaObject::invokeMethod(
        context,
        [session, awaited, deviceId] {
            if (!session)
                return;
            session->store().removePairingCode(awaited);
            session->store().selectDevice(deviceId);
        },
        Qt::QueuedConnection);
    if (root)
        root->popToFirst();
    close();
    showSnackBar(context, notice);
}

void AddDeviceScreen::chooseChild(const std::optional<QString> &child)
{
    m_selectedChild = child;
    m_errorText.reset();
    scheduleRebuild();
}

void AddDeviceScreen::setupContent()
{
    const S &texts = currentTexts();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(texts.deviceAdd(), body());
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setFont(currentTheme().heading2);
    title->setContentsMargins(16, 12, 16, 0);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(body());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    if (m_pendingCode) {
        QPointer<AddDeviceScreen> self(this);
        std::function<void()> regenerate;
        if (!m_busy)
            regenerate = [self] {
                if (self)
                    self->requestPairingCode();
            };
        auto *panel = new PairingCodePanel(*m_pendingCode, pairingChildName(), regenerate,
                                           [self] {
                                               if (self)
                                                   self->close();
                                           },
                                           m_clock, content);
        column->addWidget(panel);
        column->addStretch();
        return;
    }
    buildForm(column);
    column->addStretch();
}

void AddDeviceScreen::buildForm(QVBoxLayout *column)
{
    const S &texts = currentTexts();
    QWidget *content = column->parentWidget();

    if (!m_childNames.isEmpty()) {
        column->addWidget(new SectionHeader(texts.deviceAddForWhichChild(), content));
        column->addSpacing(4);
        auto *card = new QFrame(content);
        card->setObjectName(QStringLiteral("childChoiceCard"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *cardColumn = new QVBoxLayout(card);
        auto *group = new QButtonGroup(card);
        for (const QString &name : std::as_const(m_childNames)) {
            auto *row = new QRadioButton(name, card);
            row->setObjectName(QStringLiteral("childRow:") + name);
            row->setFont(appFont(TextStyle::semibold, row->font()));
            row->setChecked(m_selectedChild == name);
            group->addButton(row);
            connect(row, &QRadioButton::clicked, this, [this, name] { chooseChild(name); });
            cardColumn->addWidget(row);
        }
        auto *newRow = new QRadioButton(texts.childPickerAddNew(), card);
        newRow->setObjectName(QStringLiteral("newChildRow"));
        newRow->setFont(appFont(TextStyle::semibold, newRow->font()));
        newRow->setChecked(!m_selectedChild);
        group->addButton(newRow);
        connect(newRow, &QRadioButton::clicked, this, [this] { chooseChild(std::nullopt); });
        cardColumn->addWidget(newRow);
        column->addWidget(card);
        column->addSpacing(12);
    }

    auto errorLine = [&] {
        if (!m_errorText)
            return;
        auto *error = new QLabel(*m_errorText, content);
        error->setObjectName(QStringLiteral("addDeviceError"));
        error->setWordWrap(true);
        setStyleRole(error, QStringLiteral("error"));
        column->addWidget(error);
    };

    if (m_selectedChild) {
        auto *line = new QLabel(texts.pairingSameRulesNote(*m_selectedChild), content);
        line->setObjectName(QStringLiteral("selectedChildLine"));
        line->setWordWrap(true);
        column->addWidget(line);
        column->addSpacing(12);
        errorLine();
        column->addSpacing(8);
    } else {
        auto *label = new QLabel(texts.deviceChildNameLabel(), content);
        column->addWidget(label);
        auto *field = new QLineEdit(m_name, content);
        field->setObjectName(QStringLiteral("childNameField"));
        // Beside the family's children the field names one more.
        field->setPlaceholderText(m_childNames.isEmpty() ? texts.deviceChildNameLabel() : texts.childPickerOtherNameHint());
        connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { m_name = text; });
        connect(field, &QLineEdit::returnPressed, this, [this] { requestPairingCode(); });
        if (m_childNames.isEmpty())
            field->setFocus();
        column->addWidget(field);
        column->addSpacing(20);

        auto *ageLine = new QLabel(texts.newChildAge(m_age), content);
        ageLine->setObjectName(QStringLiteral("ageLine"));
        column->addWidget(ageLine);
        auto *slider = new QSlider(Qt::Horizontal, content);
        slider->setObjectName(QStringLiteral("ageSlider"));
        slider->setRange(3, 17);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setValue(m_age);
        slider->setToolTip(QString::number(m_age));
        column->addWidget(slider);
        auto *preset = new AgePresetCard(m_age, content);
        column->addWidget(preset);
        connect(slider, &QSlider::valueChanged, this, [this, ageLine, preset, slider](int value) {
            m_age = value;
            ageLine->setText(currentTexts().newChildAge(value));
            slider->setToolTip(QString::number(value));
            preset->setAge(value);
        });
        errorLine();
        column->addSpacing(16);
    }

    auto *create = new QPushButton(texts.linkCodeCreate(), content);
    create->setObjectName(QStringLiteral("createCodeButton"));
    setStyleRole(create, QStringLiteral("filled"));
    create->setMinimumHeight(52);
    create->setEnabled(!m_busy);
    connect(create, &QPushButton::clicked, this, [this] { requestPairingCode(); });
    column->addWidget(create);
    buildTvCard(column);
}

void AddDeviceScreen::buildTvCard(QVBoxLayout *column)
{
    QWidget *content = column->parentWidget();
    const bool tvShown = m_store.state().tvAvailable || m_store.state().tvLinked;
    column->addSpacing(16);
    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("tvCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *cardColumn = new QVBoxLayout(card);
    // A row's height follows its wrapped subtitle at the card's width.
    auto row = [&](const QString &name, const QString &title, const QString &subtitle) {
        ChoiceRow::Look look;
        look.titleStyle = TextStyle::semibold;
        auto *button = new ChoiceRow(title, subtitle, look, card);
        button->setObjectName(name);
        cardColumn->addWidget(button);
        return button;
    };
    if (tvShown) {
        QAbstractButton *samsung = row(QStringLiteral("addSamsungRow"), tvScreenText(QStringLiteral("addSamsung")),
                                   tvScreenText(QStringLiteral("addSamsungSub")));
        samsung->setEnabled(!m_busy);
        connect(samsung, &QAbstractButton::clicked, this, [this] { startSmartTvLinking(); });
        auto *divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        cardColumn->addWidget(divider);
    }
    QAbstractButton *other = row(QStringLiteral("otherTvRow"),
                             tvScreenText(tvShown ? QStringLiteral("otherTv") : QStringLiteral("guideTitle")),
                             tvScreenText(QStringLiteral("otherTvSub")));
    connect(other, &QAbstractButton::clicked, this, [this, tvShown] {
        openAdaptiveScreen(new TvGuideScreen(tvShown ? QStringLiteral("lg") : QStringLiteral("samsung")), this);
    });
    column->addWidget(card);
}

void AddDeviceScreen::startSmartTvLinking()
{
    if (pairingChildName().isEmpty()) {
        m_errorText = currentTexts().childNameRequired();
        rebuild();
        return;
    }
    startDetached(runTvLinking(this, new TvLinkScreen(m_session, pairingChildName(), policyForRequest(), openInBrowser)));
}

QCoro::Task<> AddDeviceScreen::runTvLinking(QPointer<AddDeviceScreen> self, Screen *linkScreen)
{
    const QVariant added = co_await pushAdaptiveScreen(linkScreen, self);
    if (resultIsTrue(added) && self && !self->isFinished())
        self->close();
}
