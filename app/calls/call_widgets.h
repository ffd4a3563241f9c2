#pragma once

#include "app/kit/app_icon.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class Screen;

// A round button with its glyph and a small label under it: the call
// controls (60 px) and the incoming-call actions (72 px, coloured).
class RoundAction : public QWidget {
    Q_OBJECT
public:
    RoundAction(const QString &name, int size, const QString &roles, QWidget *parent);

    void setGlyph(const QString &glyph);
    // A drawn icon in the colour for marks on coloured fills, in place of a glyph.
    void setIcon(AppIconName icon);
    void setLabel(const QString &label);
    // Adds or removes a style word on the disc ("on": highlighted).
    void setRole(const QString &roles);
    QPushButton *button() const { return m_button; }

Q_SIGNALS:
    void clicked();

private:
    QPushButton *m_button;
    QLabel *m_label;
};

// The circular letter avatar of the call screens ("?" for an empty name).
QLabel *callAvatar(const QString &name, QWidget *parent);

// The dark bar of a call screen: a back arrow (the screen's back) and the title.
QWidget *callTopBar(Screen *screen, QLabel **title, QWidget *parent);
