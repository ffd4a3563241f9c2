#pragma once

#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The one input field for the parent PIN: up to six decimal digits, shown
// as "•", centred and spaced; anything else typed or pasted is dropped.
// The owning screen reads the PIN from text() (or input()) and decides when
// to clear it; Enter runs onSubmitted when one is given.
class PinField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 6;

    struct Options {
        std::optional<QString> label;
        std::optional<QString> errorText;
        std::function<void()> onSubmitted;
        bool autofocus = false;
    };

    explicit PinField(const Options &options, QWidget *parent = nullptr);

    QString text() const;
    void clear();
    void setErrorText(const std::optional<QString> &errorText);
    QLineEdit *input() const { return m_input; }

    // Only the decimal digits of text, in order, at most six.
    static QString keepPinDigits(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_input = nullptr;
    QLabel *m_error = nullptr;
    std::function<void()> m_onSubmitted;
    bool m_autofocus = false;
    bool m_focused = false;
};
