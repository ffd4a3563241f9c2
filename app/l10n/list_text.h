#pragma once

#include <QString>
#include <QStringList>

// Items as one list in the app's language, joined by that language's list
// separator: ", " in English, "، " in Arabic, "、" in Japanese and Chinese.
// The separator is what tables/list_format.json writes between "{first}"
// and "{next}". Every list a screen shows goes through here.
QString joinedList(const QStringList &items);
