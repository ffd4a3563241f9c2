#include "platform/on_demand/on_demand_libraries.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcOnDemand, "tlm.libraries")

namespace ondemand {

void load(const char *feature, const QByteArrayList &libraries)
{
    static QMutex mutex;
    static QSet<QByteArray> loaded;
    QMutexLocker lock(&mutex);
    if (loaded.contains(feature))
        return;
    bool broughtIn = false;
    for (const QByteArray &library : libraries) {
        // Global, so that the application library's lazily bound calls
        // find the library's symbols; the handle stays open for the
        // process's life. A library the program links is only made global.
        if (dlopen(library.constData(), RTLD_LAZY | RTLD_GLOBAL | RTLD_NOLOAD))
            continue;
        if (!dlopen(library.constData(), RTLD_LAZY | RTLD_GLOBAL))
            qFatal("%s: %s cannot be loaded: %s", feature, library.constData(), dlerror());
        broughtIn = true;
    }
    loaded.insert(feature);
    if (broughtIn)
        qCInfo(lcOnDemand) << feature << "loaded on first use";
}

QByteArrayList libraryList(const char *commaSeparated)
{
    QByteArrayList out;
    for (const QByteArray &name : QByteArray(commaSeparated).split(',')) {
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

} // namespace ondemand
