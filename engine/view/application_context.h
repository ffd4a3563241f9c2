#pragma once

#include "engine/binary_messenger.h"

#include <QStringList>

class QWidget;

// What the application's entry gets from the engine: its arguments, the
// messenger for its channels, and the place for its root widget. Only
// virtual calls cross from the application library into the host.
class ApplicationContext {
public:
    virtual QStringList arguments() const = 0;
    virtual BinaryMessenger &messenger() = 0;
    // The view takes ownership; a later root replaces the earlier one.
    virtual void setRootWidget(QWidget *root) = 0;

protected:
    ~ApplicationContext() = default;
};

// The application library's entry, exported with C linkage.
using ApplicationEntry = void (*)(ApplicationContext *context);
