#pragma once

#include "app/kit/screen.h"

#include <QList>
#include <QString>

// A bottom sheet of the call flows: a bold title (and a second line), the
// choices, each closing the sheet with its key, and an optional note.
class CallChoiceSheet : public Screen {
    Q_OBJECT
public:
    struct Choice {
        QString key;
        QString label;
        QString subtitle;
    };
    CallChoiceSheet(QString title, QString subtitle, QList<Choice> choices, QString note = {}, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_title;
    QString m_subtitle;
    QList<Choice> m_choices;
    QString m_note;
};
