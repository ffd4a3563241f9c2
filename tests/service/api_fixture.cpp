#include "tests/service/api_fixture.h"

#include <QJsonArray>

ApiFixture::ApiFixture()
{
    // The pinned store is built once per process: point it at the test CA first.
    qputenv("TLM_SERVICE_CA", mTls.caPemPath().toUtf8());
    qunsetenv("TLM_SERVICE_DOMAIN");
}

bool ApiFixture::start()
{
    mService = std::make_unique<FamilyServiceDouble>(mTls.serverConfiguration());
    if (!mService->listen())
        return false;
    qputenv("TLM_SERVICE_URL", mService->baseUrl().toUtf8());
    return true;
}

ServiceClient ApiFixture::client() const
{
    return ServiceClient([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("test-token"); });
}

QJsonValue jsonOf(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}
