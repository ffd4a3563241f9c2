#pragma once

#include "app/service/service_failure.h"

#include <QString>

#include <exception>

// What the parent is told about a failed service request, in the current
// language: the no-connection text, the server-unavailable text (also for a
// request that took too long), the "Error <status>" text of any other
// unsuccessful status, and the generic failure text for a reply that could
// not be read. Never the service's or the exception's own text.
QString userText(const ServiceFailure &failure);

// For the places that show why the service refused a request (a wrong join
// code, an expired invitation, a name or move the family rules forbid): the
// service's message of a refusal (a status from 400 to 499 but 401), when
// it gave one; else userText(). The words of a failed sign-in token or of
// a server fault (5xx) are never shown.
QString serviceMessageText(const ServiceFailure &failure);
bool showsServiceMessage(const ServiceFailure &failure);

// userText() of a ServiceFailure; the generic failure text of anything else.
QString userText(std::exception_ptr error);
// serviceMessageText() of a ServiceFailure; the generic failure text of anything else.
QString serviceMessageText(std::exception_ptr error);

// "Could not save: ..." with userText() of the error.
QString saveFailedText(std::exception_ptr error);
// What a refused save of a device's rules shows: the service's own words
// when the reply carried them, whatever its status (a failed sign-in token
// aside); saveFailedText() otherwise.
QString savedRulesFailureText(std::exception_ptr error);
