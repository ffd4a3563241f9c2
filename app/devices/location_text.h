#pragma once

#include "app/kit/screen_texts.h"

// The texts of the location features: the current language's table, then
// English, then the key itself; "{name}" placeholders filled in order.
QString locationText(const QString &key, const PlaceholderValues &values = {});
QString locationTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values = {});
