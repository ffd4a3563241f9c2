#pragma once

#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

// Lays its items out left to right, wrapping onto new lines.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int place(const QRect &rect, bool apply) const;
    QList<QLayoutItem *> m_items;
    int m_spacing;
};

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
