#pragma once

class QObject;

// Makes every label of the application that has not chosen a text format
// show its text as plain text, so that a name, message or path from a
// child, a remote device or the service never renders as markup (big red
// text, a live link). A label that shows markup of its own, with the
// outside parts escaped, says so with setTextFormat(Qt::RichText). Lasts
// as long as `owner`.
void showLabelsAsPlainText(QObject *owner);
