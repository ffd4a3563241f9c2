#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Small pieces the sign-in and verification screens share.

// A centred, word-wrapped label in the colour of the style role `tone`
// ("error", "accent", "secondary", ...).
QLabel *colouredLabel(const QString &text, const QString &tone, QWidget *parent);
// The filled main button of a form, `height` pixels high.
QPushButton *filledButton(const QString &objectName, const QString &text, int height, QWidget *parent);
// A scrollable page whose content is a column of at most `maxWidth`,
// centred with `margin` around it; returns the column's layout. The page
// is added to `page`'s (empty) widget.
QVBoxLayout *centredScrollingColumn(QWidget *page, int maxWidth, int margin);
