#include "app/family/member_name_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/family/name_suggestion_chips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

MemberNameDialog::MemberNameDialog(const QString &initialName, QWidget *parent)
    : Screen(parent), m_nameInput(new QLineEdit(initialName, this))
{
    setObjectName(QStringLiteral("memberNameDialog"));
    m_nameInput->setObjectName(QStringLiteral("memberNameInput"));
    m_nameInput->setMaxLength(80);
    connect(m_nameInput, &QLineEdit::returnPressed, this, [this] { close(text()); });
}

QString MemberNameDialog::text() const
{
    return m_nameInput->text();
}

void MemberNameDialog::setupContent()
{
    const auto &s = currentCatalogue();
    QPushButton *cancel = textButton(s.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *save = filledButton(s.commonSave(), QStringLiteral("saveButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(save, &QPushButton::clicked, this, [this] { close(text()); });
    QVBoxLayout *column = buildDialogLayout(body(), s.familyDisplayNameChange(), {cancel, save});

    auto *content = new QWidget(body());
    content->setFixedWidth(360);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);
    auto *label = new QLabel(s.familyDisplayName(), content);
    label->setFont(currentTheme().small);
    inner->addWidget(label);
    m_nameInput->setParent(content);
    m_nameInput->setPlaceholderText(s.familyDisplayNameExamples());
    inner->addWidget(m_nameInput);
    inner->addWidget(new NameSuggestionChips([this](const QString &name) { m_nameInput->setText(name); }, content));
    auto *note = new QLabel(s.familyDisplayNameHint(), content);
    note->setObjectName(QStringLiteral("memberNameNote"));
    note->setProperty("kind", "secondary");
    note->setFont(appFont(TextStyle::note, currentTheme().small));
    note->setWordWrap(true);
    inner->addWidget(note);
    column->addWidget(content);
    QTimer::singleShot(0, m_nameInput, [input = m_nameInput] { input->setFocus(); });
}

QCoro::Task<std::optional<QString>> askMemberName(QWidget *context, QString initialName)
{
    const QVariant result = co_await showAppDialog(context, new MemberNameDialog(initialName));
    std::optional<QString> name;
    if (result.typeId() == QMetaType::QString)
        name = result.toString();
    co_return name;
}
