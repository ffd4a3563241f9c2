#include "app/home/home_tab_bar.h"

#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int kPadding = 6;
constexpr int kDot = 5;

// The colour between two others, at share t of the way.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QFont iconFont(const QFont &base)
{
    return appFont(TextStyle::headline, base);
}

} // namespace

HomeTabBarItem::HomeTabBarItem(const HomeTabEntry &entry, QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("tab:%1").arg(int(entry.tab)));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEntry(entry);
}

void HomeTabBarItem::setEntry(const HomeTabEntry &entry)
{
    const bool resized = entry.label != m_entry.label || entry.icon != m_entry.icon;
    m_entry = entry;
    if (text() != entry.label)
        setText(entry.label);
    setToolTip(entry.label);
    setAccessibleName(entry.badgeCount > 0 ? QStringLiteral("%1 (%2)").arg(entry.label).arg(entry.badgeCount) : entry.label);
    if (resized)
        updateGeometry();
    update();
}

void HomeTabBarItem::setSelectedTab(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // The bold label is a font, not a shade: it follows the selection at once.
    updateGeometry();
    update();
}

void HomeTabBarItem::setEmphasis(double emphasis)
{
    emphasis = std::clamp(emphasis, 0.0, 1.0);
    if (qFuzzyCompare(1 + emphasis, 1 + m_emphasis))
        return;
    m_emphasis = emphasis;
    update();
}

HomeTabBarItem::Areas HomeTabBarItem::areas() const
{
    const QFontMetrics icon(iconFont(font()));
    const QFontMetrics label(appFont(TextStyle::strong, font()));
    const QRect inner = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    Areas a;
    a.icon = QRect(inner.left(), inner.top() + 2, inner.width(), icon.height());
    a.label = QRect(inner.left(), a.icon.bottom() + 3, inner.width(), label.height());
    a.dot = QRect(inner.center().x() - kDot / 2, a.label.bottom() + 4, kDot, kDot);
    return a;
}

QRect HomeTabBarItem::dotRect() const
{
    return areas().dot;
}

QSize HomeTabBarItem::sizeHint() const
{
    const QFontMetrics icon(iconFont(font()));
    const QFontMetrics label(appFont(TextStyle::strong, font()));
    const int width = std::max(icon.horizontalAdvance(m_entry.icon), label.horizontalAdvance(m_entry.label)) + 2 * kPadding + 16;
    const int height = 2 * kPadding + 2 + icon.height() + 3 + label.height() + 4 + kDot + 2;
    return {width, height};
}

QSize HomeTabBarItem::minimumSizeHint() const
{
    // Narrow tabs cut their labels; they keep their height.
    return {QFontMetrics(iconFont(font())).horizontalAdvance(m_entry.icon) + 2 * kPadding, sizeHint().height()};
}

void HomeTabBarItem::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const Areas a = areas();
    const double e = m_emphasis;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The light highlight behind the selected tab.
    if (e > 0) {
        QColor wash = theme.accent;
        wash.setAlphaF(float(0.14 * e));
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 16, 16);
        painter.fillPath(box, wash);
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme.accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 16, 16);
    }

    // Dimmed when not selected: the icon and the label fade towards the
    // selected look as the emphasis grows.
    const QColor shade = mixed(theme.secondaryText, theme.accent, e);
    const double opacity = 0.6 + 0.4 * e;
    painter.setOpacity(opacity);
    painter.setFont(iconFont(font()));
    painter.setPen(shade);
    painter.drawText(a.icon, Qt::AlignCenter, m_entry.icon);
    QFont labelFont = m_selected ? appFont(TextStyle::strong, font()) : font();
    painter.setFont(labelFont);
    const QString label = QFontMetrics(labelFont).elidedText(m_entry.label, Qt::ElideRight, a.label.width());
    painter.drawText(a.label, Qt::AlignCenter, label);
    painter.setOpacity(1);

    // The badge on the icon's top end corner.
    if (m_entry.badgeCount > 0) {
        const QFont small = appFont(TextStyle::captionStrong, font());
        const QFontMetrics metrics(small);
        const QString count = QString::number(m_entry.badgeCount);
        const int h = metrics.height();
        const int w = std::max(h, metrics.horizontalAdvance(count) + 8);
        const int iconWidth = QFontMetrics(iconFont(font())).horizontalAdvance(m_entry.icon);
        const int x = layoutDirection() == Qt::RightToLeft ? a.icon.center().x() - iconWidth / 2 - w + 4
                                                            : a.icon.center().x() + iconWidth / 2 - 4;
        const QRectF badge(x, a.icon.top() - 2, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.red);
        painter.drawRoundedRect(badge, h / 2.0, h / 2.0);
        painter.setFont(small);
        painter.setPen(theme.onTint);
        painter.drawText(badge, Qt::AlignCenter, count);
    }

    // The dot under the selected label.
    if (e > 0) {
        QColor dot = theme.accent;
        dot.setAlphaF(float(e));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(a.dot));
    }
}

HomeTabBar::HomeTabBar(std::function<void(int)> onSelect, QWidget *parent)
    : QFrame(parent), m_onSelect(std::move(onSelect)), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("homeTabBar"));
    setStyleRole(this, QStringLiteral("tabBar"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_row->setSpacing(4);
    m_animation->setDuration(kChangeMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        for (int i = 0; i < m_items.size() && i < m_from.size(); ++i) {
            const double to = i == m_selected ? 1.0 : 0.0;
            m_items.at(i)->setEmphasis(m_from.at(i) + (to - m_from.at(i)) * t);
        }
    });
}

void HomeTabBar::setTabs(const QList<HomeTabEntry> &tabs, int selectedPosition)
{
    QList<HomeTab> kinds;
    for (const HomeTabEntry &entry : tabs)
        kinds.append(entry.tab);
    if (kinds != m_shown) {
        // Another set of tabs: built anew, in the selected look at once.
        m_animation->stop();
        for (HomeTabBarItem *item : std::as_const(m_items)) {
            item->hide();
            item->setParent(nullptr);
            item->deleteLater();
        }
        m_items.clear();
        m_shown = kinds;
        for (int i = 0; i < tabs.size(); ++i) {
            auto *item = new HomeTabBarItem(tabs.at(i), this);
            connect(item, &QAbstractButton::clicked, this, [this, i] {
                if (m_onSelect)
                    m_onSelect(i);
            });
            item->setSelectedTab(i == selectedPosition);
            item->setEmphasis(i == selectedPosition ? 1.0 : 0.0);
            m_row->addWidget(item, 1);
            m_items.append(item);
            // Shown now, so the layout counts it even while the bar waits
            // to be shown.
            item->show();
        }
        m_selected = selectedPosition;
        return;
    }
    for (int i = 0; i < tabs.size(); ++i)
        m_items.at(i)->setEntry(tabs.at(i));
    if (selectedPosition == m_selected)
        return;
    // The selected look moves over from where each tab stands now (also
    // half way through an earlier change).
    m_animation->stop();
    m_from.clear();
    for (HomeTabBarItem *item : std::as_const(m_items))
        m_from.append(item->emphasis());
    m_selected = selectedPosition;
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelectedTab(i == m_selected);
    m_animation->setCurrentTime(0);
    m_animation->start();
}
