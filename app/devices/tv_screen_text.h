#pragma once

#include "app/kit/screen_texts.h"

#include <QString>

// Texts of the smart-TV screens: the current language's table, then "en",
// then the key; "{child}" and "{time}" filled from `values`.
QString tvScreenText(const QString &key, const PlaceholderValues &values = {});
QString tvScreenTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values = {});
const TextTable &tvScreenTable();
