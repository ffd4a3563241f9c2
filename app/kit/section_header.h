#pragma once

#include <QLabel>

// A section title: small title style, bold; 20 above, 8 below, 4 aside.
class SectionHeader : public QLabel
{
    Q_OBJECT
public:
    explicit SectionHeader(const QString &title, QWidget *parent = nullptr);
};
