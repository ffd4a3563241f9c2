#include "app/rules/chip_flow.h"

#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

void showChosen(QAbstractButton *pill, bool chosen)
{
    const QSignalBlocker quiet(pill);
    pill->setChecked(chosen);
    setStyleRole(pill, chosen ? QStringLiteral("pill on") : QStringLiteral("pill"));
}

ChipFlow::ChipFlow(QString namePrefix, bool deletable, int spacing, QWidget *parent)
    : QWidget(parent), m_prefix(std::move(namePrefix)), m_deletable(deletable)
{
    new FlowLayout(this, spacing);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipFlow::setChips(const QList<Chip> &chips)
{
    if (m_made && chips == m_chips)
        return;
    m_made = true;
    m_chips = chips;
    while (QLayoutItem *item = layout()->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (const Chip &chip : m_chips) {
        const QString key = chip.key;
        auto *frame = new QWidget(this);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *button = new QPushButton(chip.label, frame);
        button->setObjectName(m_prefix + key);
        setStyleRole(button, m_role);
        connect(button, &QPushButton::clicked, this, [this, key] { Q_EMIT chipClicked(key); });
        row->addWidget(button);
        if (m_deletable) {
            auto *remove = new QToolButton(frame);
            remove->setObjectName(m_prefix + key + QStringLiteral(".delete"));
            remove->setText(QStringLiteral("✕"));
            remove->setAutoRaise(true);
            connect(remove, &QToolButton::clicked, this, [this, key] { Q_EMIT chipDeleted(key); });
            row->addWidget(remove);
        }
        layout()->addWidget(frame);
        frame->show();
    }
    setVisible(!m_chips.isEmpty());
    updateGeometry();
}
