// An action started from a widget that fails: logged, and told in a snack
// bar in the catalogue's words, never the service's or the exception's.

#include "app/kit/language_choice.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/service_failure.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// The error is taken by value, so it is kept in the coroutine's frame across the wait. The 10 ms
// make the failure arrive after startShown has returned, from the event loop.
QCoro::Task<> failWith(std::exception_ptr error)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    std::rethrow_exception(error);
}

QString snackText(QWidget &window)
{
    // Labels that are not visible are passed over; with none showing, the result is an empty
    // string.
    for (QLabel *label : window.findChildren<QLabel *>(QStringLiteral("snackBarText"))) {
        if (label->isVisible())
            return label->text();
    }
    return {};
}

} // namespace

class TestShownTask : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { chooseLanguage(QStringLiteral("en")); }

    void failureIsToldInTheCataloguesWords_data()
    {
        QTest::addColumn<bool>("serviceFailure");
        QTest::newRow("service refusal") << true;
        QTest::newRow("any other exception") << false;
    }
    void failureIsToldInTheCataloguesWords()
    {
        QFETCH(bool, serviceFailure);
        QWidget window;
        window.resize(400, 300);
        window.show();
        // Both errors carry "raw words", so a message that let the original text through would
        // fail the comparison below.
        const std::exception_ptr error = serviceFailure
            ? std::make_exception_ptr(ServiceFailure::fromStatus(404, R"({"error":"raw words"})", QStringLiteral("PUT /v1/x")))
            : std::make_exception_ptr(std::runtime_error("raw words"));
        // Announced before the start; the test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("action failed")));
        startShown(&window, failWith(error));
        const S &s = currentCatalogue();
        QTRY_COMPARE(snackText(window), serviceFailure ? s.commonErrorCode(404) : s.commonRequestFailed());
    }

    void goneContextIsLeftAlone()
    {
        auto *window = new QWidget;
        window->show();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("action failed")));
        startShown(window, failWith(std::make_exception_ptr(std::runtime_error("late"))));
        // No event loop has run since the start, so the window is gone before the 10 ms are over.
        // The failure must still be logged, without touching the deleted widget.
        delete window;
        QTest::qWait(50); // the failure arrives with nobody to tell
    }
};

QTEST_MAIN(TestShownTask)
#include "tst_shown_task.moc"
