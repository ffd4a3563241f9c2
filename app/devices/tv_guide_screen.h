#pragma once

#include "app/kit/screen.h"

// How to secure a Samsung or LG TV with its own protections: change the
// PIN, lock apps, set a family-filtering DNS (the addresses copy with a tap).
class TvGuideScreen : public Screen
{
    Q_OBJECT

public:
    // `maker`: "samsung" or "lg", the maker shown first.
    explicit TvGuideScreen(QString maker, QWidget *parent = nullptr);
    const QString &maker() const { return m_maker; }

protected:
    void setupContent() override;

private:
    QString m_maker;
};

// The family-filtering DNS resolvers the guide names.
QStringList tvGuideDnsAddresses();
