#include "app/home/home_tab_buttons.h"

#include "app/kit/app_theme.h"

#include <QBoxLayout>
#include <QPushButton>

HomeTabButtons::HomeTabButtons(std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent), m_onSelect(std::move(onSelect))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
}

QString HomeTabButtons::buttonText(const HomeTabEntry &entry) const
{
    QString text = entry.icon + QStringLiteral("  ") + entry.label;
    if (entry.badgeCount > 0)
        text += QStringLiteral("  (%1)").arg(entry.badgeCount);
    return text;
}

void HomeTabButtons::setTabs(const QList<HomeTabEntry> &tabs, int selectedPosition)
{
    QList<HomeTab> kinds;
    for (const HomeTabEntry &entry : tabs)
        kinds.append(entry.tab);
    if (kinds != m_shown) {
        for (QPushButton *button : std::as_const(m_buttons)) {
            button->hide();
            button->setParent(nullptr);
            button->deleteLater();
        }
        m_buttons.clear();
        m_shown = kinds;
        for (int i = 0; i < tabs.size(); ++i) {
            auto *button = new QPushButton(this);
            button->setObjectName(QStringLiteral("tab:%1").arg(int(tabs.at(i).tab)));
            connect(button, &QPushButton::clicked, this, [this, i] { m_onSelect(i); });
            m_layout->addWidget(button);
            m_buttons.append(button);
            // Shown now, so the layout counts it even while the bar waits
            // to be shown (a hidden button would leave the bar 0 high).
            button->show();
        }
    }
    for (int i = 0; i < tabs.size(); ++i) {
        QPushButton *button = m_buttons.at(i);
        const QString text = buttonText(tabs.at(i));
        if (button->text() != text)
            button->setText(text);
        // The label alone, for a button whose text is cut short.
        button->setToolTip(tabs.at(i).label);
        setStyleRole(button, i == selectedPosition ? QStringLiteral("filled") : QStringLiteral("text"));
    }
}
