#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

// A sheet with the caller's title, one choice per amount (15 minutes to 8
// hours) and a custom choice that opens the duration picker. Closes with
// the minutes, or none. Names: "minutes.<n>", "minutes.custom".
class MinutesSheet : public Screen {
    Q_OBJECT
public:
    explicit MinutesSheet(QString title, QWidget *parent = nullptr);
    static const QList<int> &amounts();

protected:
    void setupContent() override;

private:
    QCoro::Task<> pickCustom();
    QString m_title;
};

// The chosen minutes, none when dismissed.
QCoro::Task<std::optional<int>> pickMinutesSheet(QWidget *context, QString title);
