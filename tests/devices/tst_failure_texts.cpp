// What a parent is told when "Lock now" fails, for every way a request to
// the family service can fail, in English and in Vietnamese: the
// catalogue's text, and nowhere on screen the service's own words or an
// exception's text.

#include "app/devices/device_action_runner.h"
#include "app/devices/device_dashboard.h"
#include "app/service/policy_saves.h"
#include "app/kit/language_choice.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPolicyPath = QStringLiteral("/v1/devices/dev-pc-minh/policy");
// What the service says in its refusals; it never reaches the screen.
const QString kServiceWords = QStringLiteral("raw words of the service");

enum class Fault { offline, timeout, status, notJson };

// The catalogue text a parent reads for the failure.
QString expectedText(Fault fault, int status)
{
    const S &s = currentCatalogue();
    switch (fault) {
    case Fault::offline: return s.commonNoInternetTryLater();
    case Fault::timeout: return s.commonServerUnavailable();
    case Fault::status: return s.commonErrorCode(status);
    case Fault::notJson: return s.commonRequestFailed();
    }
    return {};
}

// Texts that tell of a raw failure: the service's words, the log text of a
// ServiceFailure, Qt's network errors.
bool isRawFailureText(const QString &text)
{
    static const QStringList marks{kServiceWords, QStringLiteral("answered HTTP"), QStringLiteral("/v1/"),
                                   QStringLiteral("badReply"), QStringLiteral("Connection refused"),
                                   QStringLiteral("Error transferring"), QStringLiteral("illegal value"),
                                   QStringLiteral("not found")};
    for (const QString &mark : marks) {
        if (text.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Every text shown in a visible widget of any window.
QStringList visibleTexts()
{
    QStringList texts;
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            texts << line->text();
        texts << w->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestFailureTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<DevicesFixture> f;

    void setFault(Fault fault, int status)
    {
        switch (fault) {
        case Fault::offline: f->service->refuseConnections(); break;
        case Fault::timeout: f->service->route("PUT", kPolicyPath, FamilyReply::empty().delayed(3000)); break;
        case Fault::status: f->service->route("PUT", kPolicyPath, FamilyReply::error(status, kServiceWords)); break;
        case Fault::notJson:
            f->service->route("PUT", kPolicyPath, FamilyReply::raw(200, "<html>" + kServiceWords.toUtf8() + "</html>"));
            break;
        }
    }

    // One row per failure and language; the client sets no time limit of
    // its own, so a timeout is only the action runner's.
    static void addRows(bool withTimeout)
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("status");
        const struct {
            const char *name;
            Fault fault;
            int status;
        } rows[] = {
            {"offline", Fault::offline, 0}, {"timeout", Fault::timeout, 0}, {"401", Fault::status, 401},
            {"403", Fault::status, 403},    {"404", Fault::status, 404},    {"409", Fault::status, 409},
            {"500", Fault::status, 500},    {"body not JSON", Fault::notJson, 200},
        };
        for (const char *language : {"en", "vi"}) {
            for (const auto &row : rows)
                if (withTimeout || row.fault != Fault::timeout)
                    QTest::addRow("%s: %s", language, row.name) << QString::fromLatin1(language) << row.fault << row.status;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanup()
    {
        f->service->acceptConnections();
        chooseLanguage(QStringLiteral("en"));
    }
    void cleanupTestCase() { f.reset(); }

    void lockNowFailure_data() { addRows(true); }
    void lockNowFailure()
    {
        QFETCH(QString, language);
        QFETCH(Fault, fault);
        QFETCH(int, status);
        chooseLanguage(language);
        QCOMPARE(currentLanguageCode(), language);
        const ChildDevice *device = f->store->state().device(kPc);
        QVERIFY(device);
        const bool lockedBefore = device->policy.lockedNow;
        auto *dashboard = new DeviceDashboard(*f->session, *device, [] {}, f->root.get());
        dashboard->resize(f->root->size());
        dashboard->show();
        // Short bounds only where the timeout itself is the fault: on a busy
        // machine a refused connection can take longer than they allow.
        const bool timing = fault == Fault::timeout;
        dashboard->actions().setTimeoutMs(timing ? 800 : 20000);
        // A held PUT of the row before must not keep this row's save
        // waiting for its turn past the action's own bound.
        policySavesOf(*f->session).setTimeoutMs(timing ? 600 : 15000);
        setFault(fault, status);

        auto *button = dashboard->findChild<QPushButton *>(QStringLiteral("statusCard.lock"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        const QString key = QStringLiteral("lock:") + kPc;
        QVERIFY(QTest::qWaitFor([&] { return !dashboard->actions().isRunning(key); }, 20000));

        const QString expected = expectedText(fault, status);
        QCOMPARE(dashboard->actions().outcome(key).text, expected);
        QTRY_COMPARE(f->snackText(), expected);
        const QStringList shown = visibleTexts();
        QVERIFY(shown.contains(expected));
        for (const QString &text : shown)
            QVERIFY2(!isRawFailureText(text), qPrintable(text));
        delete dashboard;
        // The store shows the lock at once; the next family load corrects
        // it. Put it back for the next row.
        ChildDevice restored = *f->store->state().device(kPc);
        restored.policy.lockedNow = lockedBefore;
        f->store->upsertDevice(restored);
    }

    // The same failures through the typed API straight: userText() gives
    // the catalogue's text in both languages, never the service's words.
    void userTextOfEachFailure_data() { addRows(false); }
    void userTextOfEachFailure()
    {
        QFETCH(QString, language);
        QFETCH(Fault, fault);
        QFETCH(int, status);
        chooseLanguage(language);
        setFault(fault, status);
        std::optional<ServiceFailure> failure;
        try {
            tlmtest::runTask(f->session->api().policy.put(kPc, f->store->state().device(kPc)->policy));
        } catch (const ServiceFailure &e) {
            failure = e;
        }
        QVERIFY(failure);
        QCOMPARE(failure->status, fault == Fault::status ? status : 0);
        QCOMPARE(userText(*failure), expectedText(fault, status));
        QVERIFY(!userText(*failure).contains(kServiceWords));
        if (fault == Fault::status)
            QCOMPARE(failure->message, kServiceWords); // kept for the places that act on it
    }
};

QTEST_MAIN(TestFailureTexts)
#include "tst_failure_texts.moc"
