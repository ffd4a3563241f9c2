// This platform offers no system authentication: the authenticator says so
// and every prompt fails, so the parent PIN is the lock.
#include "platform/localauth/unsupported_local_authenticator.h"

#include <QtTest>

#include <qcoro/qcorotask.h>

class TestPlatformLocalAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsUnsupported()
    {
        UnsupportedLocalAuthenticator authenticator;
        QVERIFY(!QCoro::waitFor(authenticator.isDeviceSupported()));
        QVERIFY(QCoro::waitFor(authenticator.availableKinds()).isEmpty());
        QVERIFY(!QCoro::waitFor(authenticator.authenticate(QStringLiteral("Open"), LocalAuthOptions{})));
    }
};

QTEST_GUILESS_MAIN(TestPlatformLocalAuth)
#include "tst_localauth.moc"
