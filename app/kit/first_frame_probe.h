#pragma once

#include <QObject>

class QWidget;

// For start-up measurements: once the watched widget has painted its first
// frame, prints "first-frame-ns <CLOCK_MONOTONIC nanoseconds>" on standard
// output and ends the application.
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kArgument = "--exit-after-first-frame";

    explicit FirstFrameProbe(QWidget *watched);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_seen = false;
};
