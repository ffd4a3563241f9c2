/*
 * Builds a sheet from texts handed over at construction: the constructor only stores them, and
 * setupContent lays them out from top to bottom in one column. A click on a row closes the screen
 * with that row's key, so whoever opened the sheet learns the choice from the close and not from a
 * signal of its own.
 */
#include "app/calls/call_choice_sheet.h"

#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"

#include <QLabel>
#include <QVBoxLayout>

CallChoiceSheet::CallChoiceSheet(QString title, QString subtitle, QList<Choice> choices, QString note, QWidget *parent)
    : Screen(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_choices(std::move(choices)),
      m_note(std::move(note))
{
    setObjectName(QStringLiteral("callChoiceSheet"));
    setPresentation(Presentation::sheet);
}

void CallChoiceSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    auto *title = new QLabel(m_title, body());
    title->setObjectName(QStringLiteral("callChoiceSheet.title"));
    setStyleRole(title, QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    // An empty subtitle gets no label at all, so it leaves no gap in the column.
    if (!m_subtitle.isEmpty()) {
        auto *subtitle = new QLabel(m_subtitle, body());
        subtitle->setObjectName(QStringLiteral("callChoiceSheet.subtitle"));
        setStyleRole(subtitle, QStringLiteral("secondary"));
        column->addWidget(subtitle);
    }
    for (const Choice &choice : m_choices) {
        auto *row = new ChoiceRow(choice.label, choice.subtitle, {}, body());
        row->setObjectName(QStringLiteral("callChoice:") + choice.key);
        // Copied for the handler, which runs long after the loop's reference has gone.
        const QString key = choice.key;
        connect(row, &ChoiceRow::clicked, this, [this, key] { close(key); });
        column->addWidget(row);
    }
    if (!m_note.isEmpty()) {
        auto *note = new QLabel(m_note, body());
        note->setObjectName(QStringLiteral("callChoiceSheet.note"));
        note->setWordWrap(true);
        setStyleRole(note, QStringLiteral("muted note"));
        column->addWidget(note);
    }
}
