#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

// A switch with a title and a muted subtitle under it. The switch is
// named `name`, the subtitle `name` + ".subtitle".
class SwitchTile : public QWidget {
    Q_OBJECT
public:
    SwitchTile(const QString &name, const QString &title, const QString &subtitle, QWidget *parent);
    QAbstractButton *toggle() const { return m_toggle; }

private:
    QAbstractButton *m_toggle = nullptr;
};
