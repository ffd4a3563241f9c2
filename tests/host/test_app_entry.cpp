// A stand-in application for the host tests: its entry shows a label as
// root, at once or after "--root-after-ms=N", or never with "--no-root".
#include "engine/view/application_context.h"

#include <QLabel>
#include <QTimer>

extern "C" __attribute__((visibility("default"))) void startApplication(ApplicationContext *context)
{
    const QStringList arguments = context->arguments();
    if (arguments.contains(QLatin1String("--no-root")))
        return;
    int delayMs = 0;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--root-after-ms=")))
            delayMs = argument.section(QLatin1Char('='), 1).toInt();
    }
    QTimer::singleShot(delayMs, [context] {
        auto *root = new QLabel(QStringLiteral("test root"));
        root->setObjectName(QStringLiteral("testRoot"));
        context->setRootWidget(root);
    });
}
