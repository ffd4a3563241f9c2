#pragma once

#include <QString>

#include <exception>

// What a parent is told about a failure: a service error's message, a
// reply's format problem, else the error's own text.
QString failureText(std::exception_ptr error);
