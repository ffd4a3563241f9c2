#pragma once

#include "app/l10n/ios_limits_text.h"

#include <QFrame>
#include <QString>

// A collapsed tile under an iPhone's or iPad's summary that opens into the
// one-time set-up steps on the child's device, what works, and what the
// platform lets no app do. Names: "iosLimitsCard", "iosLimits.heading",
// "iosLimits.body", "iosLimits.<key>" for each row.
class IosLimitsCard : public QFrame {
    Q_OBJECT
public:
    explicit IosLimitsCard(QWidget *parent = nullptr);
    bool isOpen() const;
    void setOpen(bool open);

private:
    QWidget *m_body;
};
