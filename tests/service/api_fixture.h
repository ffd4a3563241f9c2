#pragma once

#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/run_task.h"

#include <QJsonDocument>
#include <QObject>
#include <QTest>

#include <memory>
#include <optional>

// The family-service double over TLS with a client pinned to its test CA,
// for the API tests: one double per test function (start() in init()).
class ApiFixture {
public:
    ApiFixture();
    bool isValid() const { return mTls.isValid(); }
    QString errorText() const { return mTls.errorText(); }

    // A fresh double, listening; the client's base address points at it.
    bool start();
    void stop() { mService.reset(); }
    FamilyServiceDouble &service() { return *mService; }
    ServiceClient client() const;

private:
    FamilyTlsFixture mTls;
    std::unique_ptr<FamilyServiceDouble> mService;
};

// The base of the API tests: a fresh double for each test function.
class ApiTest : public QObject {
    Q_OBJECT

protected:
    ApiFixture fx;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(fx.isValid(), qPrintable(fx.errorText())); }
    void init() { QVERIFY(fx.start()); }
    void cleanup() { fx.stop(); }
};

// The ServiceFailure a task ends with; none when it succeeds. Any other
// exception fails the test through runTask's rethrow.
template <typename T>
std::optional<ServiceFailure> failureOf(QCoro::Task<T> task)
{
    try {
        tlmtest::runTask(std::move(task));
    } catch (const ServiceFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

// The JSON value of a text, for bodies in tables.
QJsonValue jsonOf(const QByteArray &text);
