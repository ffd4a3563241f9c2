#pragma once

#include <QString>
#include <QStringList>

// One argument as UTF-8 text; bytes that are not valid UTF-8 give "".
QString argumentText(const char *argument);

// The arguments after the program name, in order.
QStringList commandLineArguments(int argc, const char *const *argv);
