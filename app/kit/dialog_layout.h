#pragma once

#include <QList>
#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

// The shared look of a dialog's content inside `body`: the title, the
// returned column for the body widgets, then the actions along the
// trailing edge.
QVBoxLayout *buildDialogLayout(QWidget *body, const QString &title, const QList<QPushButton *> &actions);

// Buttons in the dialog styles: a text button and a filled one.
QPushButton *textButton(const QString &label, const QString &objectName, QWidget *parent);
QPushButton *filledButton(const QString &label, const QString &objectName, QWidget *parent);
