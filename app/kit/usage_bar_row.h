#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The bar's filled share: at least a 2% sliver, at most full.
double usageBarFill(double fraction);

// One line of a per-app usage list: icon, name (two lines at most),
// duration, and a thin bar filled to the share. Names: "<name>.title",
// "<name>.duration", "<name>.bar".
class UsageBarRow : public QWidget {
    Q_OBJECT
public:
    UsageBarRow(const QString &name, const QString &icon, const QString &title, const QString &durationText,
                double fraction, QWidget *parent = nullptr);
};

// A legend entry under the seven-day chart: the limit line or the
// over-limit square, and its label.
class ChartLegendEntry : public QWidget {
    Q_OBJECT
public:
    ChartLegendEntry(const QColor &colour, int labelIndex, bool lineMark, QWidget *parent = nullptr);
    QString label() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_lineMark;
    QString m_label;
};
