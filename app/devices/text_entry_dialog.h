#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;

// Asks for one line of text, prefilled with the whole text selected and
// limited in length, with an optional footnote. Closes with the text as
// entered (not trimmed), or with none when cancelled or dismissed.
// Names: "textEntry.field", "textEntry.footnote", "cancelButton",
// "confirmButton".
class TextEntryDialog : public Screen {
    Q_OBJECT
public:
    TextEntryDialog(QString title, QString label, QString initial, int maxLength,
                    std::optional<QString> footnote = std::nullopt, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_title;
    QString m_label;
    QString m_text;
    int m_maxLength;
    std::optional<QString> m_footnote;
};

// Opens the dialog over the context; yields the text, or none.
QCoro::Task<std::optional<QString>> promptTextEntry(QWidget *context, QString title, QString label, QString initial,
                                                    int maxLength, std::optional<QString> footnote = std::nullopt);
