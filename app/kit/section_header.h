#pragma once

#include "app/kit/text_label.h"

// A section title: small title style, bold; 20 above, 8 below, 4 aside.
class SectionHeader : public TextLabel
{
    Q_OBJECT
public:
    explicit SectionHeader(const QString &title, QWidget *parent = nullptr);
};
