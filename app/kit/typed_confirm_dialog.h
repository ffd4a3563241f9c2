#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLineEdit;
class QPushButton;

// Confirms an irreversible action by typing a word. The confirm button is
// enabled only while the typed text passes the match test; Enter confirms
// when it does.
struct TypedConfirmArgs {
    QString title;
    QString body;
    QString word;             // shown in the prompt and as the field's hint
    bool vietnamesePrompt = false;
    std::function<bool(const QString &)> matches;
};

class TypedConfirmDialog : public Screen
{
    Q_OBJECT
public:
    explicit TypedConfirmDialog(TypedConfirmArgs args, QWidget *parent = nullptr);

    bool matched() const { return m_matched; }

protected:
    void setupContent() override;

private:
    void textChanged(const QString &text);

    TypedConfirmArgs m_args;
    QString m_text;
    bool m_matched = false;
    QPushButton *m_confirm = nullptr;
};

// "XOA" in Vietnamese, "DELETE" otherwise; true only when confirmed.
QCoro::Task<bool> confirmByTypingDelete(QWidget *context, const QString &title, const QString &body);
