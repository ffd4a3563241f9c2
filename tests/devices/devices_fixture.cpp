/*
 * Sets up a shown main window and a session joined to the realtime fixture's server, with helpers
 * for update options, screenshots and snack bar text. When the base fixture is not valid, the
 * constructor stops early and leaves the window and session unmade.
 */
#include "tests/devices/devices_fixture.h"

#include "app/kit/language_choice.h"
#include "tests/support/screenshot.h"

#include <QStandardPaths>
#include <QTest>

DevicesFixture::DevicesFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    if (!RealtimeFixture::isValid())
        return;
    chooseLanguage(QStringLiteral("en"));
    root = std::make_unique<RootApplication>();
    root->resize(1000, 760);
    root->show();
    session = makeSession(1.0);
    store = &session->store();
    connected = connectSession(*session);
}

DevicesFixture::~DevicesFixture()
{
    // The window goes first, while the session its screens may use still exists; store points into
    // the session, so it is cleared before that goes.
    root.reset();
    store = nullptr;
    session.reset();
}

AppUpdateController::Options DevicesFixture::updateOptions(const QString &manifestUrl) const
{
    AppUpdateController::Options options;
    options.manifestUrl = manifestUrl;
    options.allowedHosts = {QStringLiteral("127.0.0.1")};
    options.ssl.setCaCertificates({tls.caCertificate()});
    options.readInstalledVersion = [] { return std::pair<QString, QString>(QStringLiteral("1.0.0"), QString()); };
    // Does nothing, so an update cannot end the test process.
    options.exitProcess = [](int) {};
    return options;
}

void DevicesFixture::shoot(const QString &name) const
{
    QTest::qWait(400); // fades and the first paint
    QVERIFY2(tlmtest::saveScreenshot(root->window(), name), qPrintable(name));
}

QString DevicesFixture::snackText() const
{
    for (QLabel *label : root->window()->findChildren<QLabel *>(QStringLiteral("snackBarText"))) {
        if (label->isVisible())
            return label->text();
    }
    return QString();
}
