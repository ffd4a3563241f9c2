#include "tests/devices/devices_fixture.h"

#include "app/service/family_operations.h"
#include "app/shell/language_choice.h"
#include "tests/support/run_task.h"

#include <QStandardPaths>
#include <QTest>

DevicesFixture::DevicesFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    if (!tls.isValid())
        return;
    service = std::make_unique<FamilyServiceDouble>(tls.serverConfiguration());
    listening = service->listen();
    qputenv("TLM_SERVICE_URL", service->baseUrl().toUtf8());
    qputenv("TLM_SERVICE_CA", tls.caPemPath().toUtf8());
    qunsetenv("TLM_SERVICE_DOMAIN");
    client = std::make_unique<ServiceClient>([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("tok-1"); });
    chooseLanguage(QStringLiteral("en"));
    root = std::make_unique<RootApplication>();
    root->resize(1000, 760);
    root->show();
    store = std::make_unique<AppStateStore>(*client);
    tlmtest::runTask(loadFamily(*store), 10000);
    connected = QTest::qWaitFor([&] {
        return store->ownFamilySocket && store->ownFamilySocket->state() == QAbstractSocket::ConnectedState
            && service->realtime().connectedCount(std::nullopt) > 0;
    }, 5000);
}

DevicesFixture::~DevicesFixture()
{
    root.reset();
    if (store)
        store->dispose();
    store.reset();
}

QString DevicesFixture::snackText() const
{
    auto *label = root->window()->findChild<QLabel *>(QStringLiteral("snackBarText"));
    return label && label->isVisible() ? label->text() : QString();
}
