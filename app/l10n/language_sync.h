#pragma once

#include <QtGlobal>

class QWidget;
class S;

// The widget side of the language: the root widget's locale chooses the
// catalogue; a change of language re-texts every open screen once, after
// the event that caused it, by sending QEvent::LanguageChange to the root
// (QWidget hands it on to every child, depth first) and to the other
// top-level widgets. Screens re-apply their texts in changeEvent().

// The catalogue loaded for the widget's locale (the first supported
// language of its UI languages, else English). Loaded once per language.
const S &catalogueOf(const QWidget *context);

// Publishes the root's catalogue; when its language differs from the last
// one, schedules one re-texting of the open screens after the current event.
void syncLanguageFromContext(QWidget *root);

// Syncs now and again whenever the root's locale changes (setLocale).
void installLanguageSync(QWidget *root);

// Re-texts root's subtree and the other top-level widgets at once.
void markSubtreeForRebuild(QWidget *root);

// The number of the re-texting now running (markSubtreeForRebuild), 0
// outside one. What a widget builds during it already reads the new texts,
// so a component built in this pass need not build again when the event
// reaches it further down.
quint64 currentRebuildPass();

// Marks content a rebuild replaced and will delete: no pass re-texts it.
void markDiscardedContent(QWidget *content);
bool isDiscardedContent(const QWidget *widget);
