#pragma once

#include "app/kit/access_rules.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QBoxLayout>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FamilyStore;
class LinesLabel;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class Screen;
class QLabel;
class QPushButton;
struct ChildDevice;

// The device with this id in the state's list; none when it is gone.
const ChildDevice *findStateDevice(const FamilyStore &state, const QString &id);

// Opens the screen made for the newest copy of the device, the adaptive
// way, when the member may edit; otherwise the no-permission snack bar.
void openDeviceScreenIfAllowed(const FamilyStore &state, const QString &deviceId, QWidget *context,
                               const std::function<Screen *(const ChildDevice &)> &make);

// One line of text cut with an ellipsis when it does not fit; the whole
// text stays its text() and tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A translucent pill with a coloured dot and a text.
class StatusPill : public QFrame {
    Q_OBJECT
public:
    StatusPill(const QString &text, const QString &dot, const QString &name, QWidget *parent = nullptr);
    // In place; the same value touches nothing.
    void setText(const QString &text);
    void setDot(const QString &tone);  // the dot's colour word

private:
    QLabel *m_mark;
    QLabel *m_label;
    QString m_dot;
};

// A round action button with its label under it; while busy it is
// disabled and a progress mark ("<name>.progress") stands beside it.
class HeaderActionButton : public QWidget {
    Q_OBJECT
public:
    HeaderActionButton(const QString &icon, const QString &label, const QString &name, bool busy,
                       QWidget *parent = nullptr);
    QPushButton *button() const { return m_button; }
    // Shows another icon, label or busy state in the same widgets.
    void setShown(const QString &icon, const QString &label, bool busy);
Q_SIGNALS:
    void clicked();

private:
    QPushButton *m_button;
    QLabel *m_label = nullptr;
    QBoxLayout *m_top = nullptr;
    QWidget *m_progress = nullptr;
};

// A small indeterminate progress mark.
QWidget *progressMark(const QString &name, QWidget *parent);

// Rule-card grid: one column per 230 units, 1 to 4; items share the width
// with 8 units between them.
int actionTileColumns(double width);
double actionTileWidth(double width);

// A frame whose whole surface is one tap target.
class TappableFrame : public QFrame {
    Q_OBJECT
public:
    explicit TappableFrame(QWidget *parent = nullptr);
Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A rule card (a feature of the device): in one row the icon in its
// accent colour (a colour word of the theme) in a 34 x 34 box tinted with
// it, the title over the subtitle (two lines each at most), and the on/off
// pill; a tap runs the action. With a switch (named name + ".switch") in
// place of the pill, a click on it asks for the change (switched) and the
// card does not open. Names: "<name>", "<name>.box", "<name>.icon",
// "<name>.title", "<name>.subtitle", "<name>.state".
class RuleCard : public TappableFrame {
    Q_OBJECT
public:
    static constexpr int kIconBox = 34;
    RuleCard(const QString &name, const QString &icon, const QString &accent, const QString &title,
             const QString &subtitle, bool on, QWidget *parent = nullptr);
    void showSwitch();
    // Shows other values in the same widgets (another device's rule).
    void setValues(const QString &title, const QString &subtitle, bool on);

Q_SIGNALS:
    void switched(bool on);

private:
    LinesLabel *m_title = nullptr;
    LinesLabel *m_subtitle = nullptr;
    QLabel *m_pill = nullptr;
    QAbstractButton *m_switch = nullptr;
    QHBoxLayout *m_stateRow = nullptr;
    bool m_on = false;
};

// Lays rule cards out in columns that follow the width.
class ActionTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit ActionTileGrid(QList<QWidget *> items, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int layoutItems(int width, bool apply) const;
    int itemHeight(QWidget *item, int width) const;
    QList<QWidget *> m_items;
    // Heights per width: layouts ask for the same widths again and again,
    // and each answer lays out every tile's texts.
    mutable QHash<int, int> m_heights;
};

// Chips of the dashboard: a device shared from another family, and a
// member who may only look.
QFrame *sharedDeviceNotice(const QString &sharedBy, QWidget *parent);
QFrame *viewOnlyNotice(QWidget *parent);

// A dashboard card with a title.
QFrame *dashboardCard(const QString &name, const QString &title, QWidget *parent);
