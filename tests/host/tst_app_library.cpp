// The application library as the host opens it: without the libraries it
// loads on a feature's first use (GStreamer, Qt Multimedia), and with every
// call bound once they are loaded. Each case runs in a probe process (this
// program with --probe), so that what one case loads does not carry over.
#include "platform/on_demand/on_demand_libraries.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

QByteArrayList onDemandGroups()
{
    return QByteArray(TLM_ON_DEMAND_GROUPS).split('|');
}

// Opens the library lazily, as QLibrary does, after loading the on-demand
// libraries when `mode` is "loaded-first"; prints "opened" or the loader's
// error, and each on-demand library that opening it brought in.
int probe(const char *mode)
{
    QByteArrayList before;
    QByteArrayList all;
    for (const QByteArray &group : onDemandGroups()) {
        for (const QByteArray &library : ondemand::libraryList(group.constData())) {
            all << library;
            if (dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD))
                before << library;
        }
    }
    if (std::strcmp(mode, "loaded-first") == 0) {
        for (const QByteArray &group : onDemandGroups())
            ondemand::load(group.constData(), ondemand::libraryList(group.constData()));
    }
    if (!dlopen(TLM_APP_LIBRARY_FILE, RTLD_LAZY)) {
        std::printf("failed: %s\n", dlerror());
        return 1;
    }
    std::printf("opened\n");
    for (const QByteArray &library : all) {
        if (!before.contains(library) && dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD))
            std::printf("brought in %s\n", library.constData());
    }
    return 0;
}

QString runProbe(const QString &mode, bool bindNow)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (bindNow)
        env.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("LD_BIND_NOW"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), mode});
    if (!process.waitForFinished(60000))
        return QStringLiteral("probe did not finish");
    return QString::fromLocal8Bit(process.readAll());
}

} // namespace

class TestAppLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTheOnDemandLibraries()
    {
        const QByteArrayList groups = onDemandGroups();
        QCOMPARE(groups.size(), 3);
        QVERIFY(ondemand::libraryList(groups[0].constData()).contains("libgstreamer-1.0.so.0"));
        QVERIFY(ondemand::libraryList(groups[0].constData()).contains("libnice.so.10"));
        QVERIFY(ondemand::libraryList(groups[1].constData()).contains("libQt6Multimedia.so.6"));
        QVERIFY(ondemand::libraryList(groups[2].constData()).contains("libqt6keychain.so.1"));
    }

    void opensWithoutTheOnDemandLibraries()
    {
        const QString out = runProbe(QStringLiteral("plain"), false);
        QVERIFY2(out.contains(QLatin1String("opened")), qPrintable(out));
        QVERIFY2(!out.contains(QLatin1String("brought in")), qPrintable(out));
    }

    // With every call bound at once, the library opens only when the
    // on-demand libraries are loaded: what each feature loads is all its
    // calls need, and the calls really are deferred.
    void everyCallBindsOnceTheyAreLoaded()
    {
        const QString loaded = runProbe(QStringLiteral("loaded-first"), true);
        QVERIFY2(loaded.contains(QLatin1String("opened")), qPrintable(loaded));
        const QString plain = runProbe(QStringLiteral("plain"), true);
        QVERIFY2(plain.contains(QLatin1String("undefined symbol")), qPrintable(plain));
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--probe") == 0)
        return probe(argv[2]);
    QCoreApplication app(argc, argv);
    TestAppLibrary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_library.moc"
