#pragma once

#include <QString>

#include <functional>

class QWidget;

// One of two exclusive choices on a card with a 2-pixel border (teal when
// chosen, invisible otherwise), corner radius 16: a leading glyph, a bold
// title, a subtitle and the radio mark. A press runs onPress.
QWidget *optionCard(const QString &objectName, const QString &glyph, const QString &title, const QString &subtitle,
                    bool chosen, std::function<void()> onPress, QWidget *parent);

// A bordered panel (radius 16) whose border is in the error colour when
// showError, else in the muted outline colour.
QWidget *choicePanel(const QString &objectName, bool showError, QWidget *parent);
