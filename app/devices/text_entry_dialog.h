#pragma once

#include "app/shell/screen.h"

#include <QCoroTask>

#include <optional>

// Asks for one line of text: prefilled and fully selected, limited to
// `maxLength` characters, with an optional footnote. Closes with the text
// as typed (not trimmed); cancelled or dismissed, with none.
struct TextEntryArgs {
    QString title;
    QString label;
    QString initialText;
    int maxLength = 60;
    std::optional<QString> footnote;
};

class TextEntryDialog : public Screen
{
    Q_OBJECT

public:
    explicit TextEntryDialog(TextEntryArgs args, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    TextEntryArgs m_args;
};

QCoro::Task<std::optional<QString>> showTextEntryDialog(QWidget *context, TextEntryArgs args);
