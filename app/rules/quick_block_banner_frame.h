#pragma once

#include "app/kit/component.h"

#include <QPointer>

#include <functional>

class FamilyStore;

// Keeps the quick-block banner of one device current: builds it again
// after every notification of the store (also when the device has gone;
// the banner then decides to show nothing). It shows nothing of its own.
class QuickBlockBannerFrame : public Component
{
    Q_OBJECT
public:
    // Builds the banner (the rules layer's) for the store's current state.
    using BannerBuilder = std::function<QWidget *(FamilyStore &store, const QString &deviceId, bool watchGames,
                                                  bool watchInternet, QWidget *parent)>;

    QuickBlockBannerFrame(FamilyStore &store, QString deviceId, bool watchGames, bool watchInternet,
                          BannerBuilder banner, QWidget *parent = nullptr);
    ~QuickBlockBannerFrame() override;

    int builds() const { return m_builds; }

protected:
    void setupContent() override;

private:
    QPointer<FamilyStore> m_store;
    QString m_deviceId;
    bool m_watchGames;
    bool m_watchInternet;
    BannerBuilder m_banner;
    QMetaObject::Connection m_observer;
    int m_builds = 0;
};
