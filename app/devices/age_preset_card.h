#pragma once

#include "app/kit/component.h"

// The rules a new child of the given age gets: weekday and weekend limits,
// web filter level, one bullet per schedule, and a note for teenagers.
class AgePresetCard : public Component
{
    Q_OBJECT

public:
    explicit AgePresetCard(int age, QWidget *parent = nullptr);
    void setAge(int age);

protected:
    void setupContent() override;

private:
    int m_age;
};
