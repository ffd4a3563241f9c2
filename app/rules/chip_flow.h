#pragma once

#include "app/kit/flow_layout.h"

#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

// A checkable pill shown chosen or not (its check state and its "pill on"
// style), without signalling a click.
void showChosen(QAbstractButton *pill, bool chosen);

// A wrapping row of chips. Its chips are made again only when the items
// change, so that a change elsewhere on the page leaves them alone. Each
// chip is named prefix + key; a deletable chip carries a delete control
// named prefix + key + ".delete".
class ChipFlow : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString key;
        QString label;
        bool operator==(const Chip &) const = default;
    };
    ChipFlow(QString namePrefix, bool deletable, int spacing, QWidget *parent);

    void setChips(const QList<Chip> &chips);
    const QList<Chip> &chips() const { return m_chips; }
    // Roles of the chip buttons (the theme's "chip" unless set).
    void setChipRole(const QString &role) { m_role = role; }

Q_SIGNALS:
    void chipClicked(const QString &key);
    void chipDeleted(const QString &key);

private:
    QString m_prefix;
    bool m_deletable;
    QString m_role = QStringLiteral("chip");
    QList<Chip> m_chips;
    bool m_made = false;
};
