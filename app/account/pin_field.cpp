#include "app/account/pin_field.h"

#include "app/kit/app_theme.h"

#include <QLabel>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Rewrites every edit (typed or pasted) to its digits, cut at six.
class PinDigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString kept = PinField::keepPinDigits(input);
        if (kept != input) {
            // The cursor stays after the digits that were before it.
            pos = std::min<int>(PinField::keepPinDigits(input.left(pos)).size(), kept.size());
            input = kept;
        }
        return Acceptable;
    }
};

} // namespace

QString PinField::keepPinDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9' && digits.size() < kMaxDigits)
            digits.append(c);
    }
    return digits;
}

PinField::PinField(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_onSubmitted(options.onSubmitted)
    , m_autofocus(options.autofocus)
{
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (options.label) {
        auto *label = new QLabel(*options.label, this);
        label->setObjectName(QStringLiteral("pinLabel"));
        label->setProperty("kind", "secondary");
        label->setFont(theme.small);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("pinInput"));
    m_input->setEchoMode(QLineEdit::Password);
    m_input->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhNoPredictiveText
                                 | Qt::ImhSensitiveData);
    m_input->setValidator(new PinDigitsValidator(m_input));
    m_input->setAlignment(Qt::AlignCenter);
    m_input->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font = appFont(TextStyle::pinDigits, theme.body);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 12);
    m_input->setFont(font);
    // An outlined field with corner radius 4; each hidden digit is a "•".
    setStyleRole(m_input, QStringLiteral("pin"));
    m_input->setMinimumHeight(56);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmitted)
            m_onSubmitted();
    });
    layout->addWidget(m_input);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("pinError"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    setStyleRole(m_error, QStringLiteral("error"));
    m_error->setFont(theme.small);
    layout->addWidget(m_error);
    setErrorText(options.errorText);
}

QString PinField::text() const
{
    return m_input->text();
}

void PinField::clear()
{
    m_input->clear();
}

void PinField::setErrorText(const std::optional<QString> &errorText)
{
    m_error->setText(errorText.value_or(QString()));
    m_error->setVisible(errorText.has_value());
}

void PinField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_autofocus && !m_focused) {
        m_focused = true;
        // After the screen that holds it has finished showing.
        QTimer::singleShot(0, m_input, [input = m_input] { input->setFocus(Qt::OtherFocusReason); });
    }
}
