#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>
#include <optional>

// A sheet titled with the caller's text that offers amounts of minutes;
// closes with the chosen number.
class ExtraMinutesSheet : public Screen
{
    Q_OBJECT
public:
    explicit ExtraMinutesSheet(QString title, QWidget *parent = nullptr);
    static const QList<int> &amounts();

protected:
    void setupContent() override;

private:
    QString m_title;
};

// The chosen minutes, none when dismissed.
QCoro::Task<std::optional<int>> pickExtraMinutes(QWidget *context, QString title);
