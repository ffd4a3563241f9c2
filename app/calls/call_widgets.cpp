#include "app/calls/call_widgets.h"

#include "app/kit/app_theme.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A round button that asks for its own size: the style sheet's general
// button rule lowers a fixed minimum height once polished, which let the
// layout squeeze the circle into a rectangle.
class RoundButton : public QPushButton {
public:
    RoundButton(int side, QWidget *parent) : QPushButton(parent), m_side(side) { setFixedSize(side, side); }
    QSize sizeHint() const override { return {m_side, m_side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int m_side;
};

} // namespace

RoundAction::RoundAction(const QString &name, int size, const QString &roles, QWidget *parent) : QWidget(parent)
{
    setObjectName(name + QStringLiteral(".action"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(6);
    m_button = new RoundButton(size, this);
    m_button->setObjectName(name);
    m_button->setCursor(Qt::PointingHandCursor);
    setStyleRole(m_button, roles);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    m_label = new QLabel(this);
    m_label->setObjectName(name + QStringLiteral(".label"));
    m_label->setAlignment(Qt::AlignHCenter);
    setStyleRole(m_label, QStringLiteral("callText compact"));
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &RoundAction::clicked);
}

void RoundAction::setGlyph(const QString &glyph)
{
    m_button->setText(glyph);
}

void RoundAction::setIcon(AppIconName icon)
{
    m_button->setText(QString());
    m_button->setIcon(appIcon(icon, currentTheme().onTint));
    const int side = m_button->width() * 4 / 9;
    m_button->setIconSize(QSize(side, side));
}

void RoundAction::setLabel(const QString &label)
{
    m_label->setText(label);
    m_button->setAccessibleName(label);
}

void RoundAction::setRole(const QString &roles)
{
    setStyleRole(m_button, roles);
}

QLabel *callAvatar(const QString &name, QWidget *parent)
{
    auto *avatar = new QLabel(LetterAvatar::letterOf(name), parent);
    avatar->setObjectName(QStringLiteral("call.avatar"));
    avatar->setFixedSize(96, 96);
    avatar->setAlignment(Qt::AlignCenter);
    setStyleRole(avatar, QStringLiteral("callAvatar"));
    return avatar;
}

QWidget *callTopBar(Screen *screen, QLabel **title, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("call.topBar"));
    bar->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setText(QApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
    back->setAccessibleName(QApplication::translate("QShortcut", "Back"));
    back->setFixedSize(44, 44);
    setStyleRole(back, QStringLiteral("callText glyph"));
    QObject::connect(back, &QToolButton::clicked, screen, [screen] { screen->goBack(); });
    row->addWidget(back);
    *title = new QLabel(bar);
    (*title)->setObjectName(QStringLiteral("call.title"));
    setStyleRole(*title, QStringLiteral("callText bold"));
    row->addWidget(*title, 1);
    return bar;
}
