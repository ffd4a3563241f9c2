/*
 * Follows a child's request from its arrival to the parent's answer. ChildRequestPlayer sends
 * requests and records answers, while the fixture counts the policy puts to the phone.
 * answerChildRequest() first puts granted time into the device's policy and then posts the answer,
 * so the tests look at both. An answer with minutes 0 means that the policy already carries the
 * grant; otherwise it names the minutes. The moment of answering is passed in, so dates and ends
 * are fixed.
 */
#include "app/kit/minutes_sheet.h"
#include "app/rules/child_request_answer.h"
#include "app/rules/child_requests_tab.h"
#include "app/service/service_failure.h"
#include "tests/rules/study_time_fixture.h"
#include "tests/support/family/child_request_player.h"

#include <QPushButton>

namespace {

const QString phone = QStringLiteral("dev-phone-lan");

ChildRequest requestFrom(const QJsonObject &sent)
{
    return ChildRequest::fromJson(sent);
}

} // namespace

class TestRequests : public QObject {
    Q_OBJECT
    StudyTimeFixture x;
    // Made again after each x.reset(), so that it plays on the fixture's current service and
    // answers() starts empty for the test.
    std::unique_ptr<ChildRequestPlayer> requests;

    // A request reaches the store asynchronously, so this waits until it is listed there before a
    // test answers it. The result is built from the JSON that was sent, which lets a test alter
    // its copy without touching the store.
    ChildRequest sendAndWait(const QString &deviceId, const QString &kind, int minutes)
    {
        const QJsonObject sent = requests->send(deviceId, kind, minutes, QStringLiteral("please"));
        const QString id = sent.value("id").toString();
        (void)QTest::qWaitFor([&] {
            for (const ChildRequest &r : x.f->store->state().requests)
                if (r.id == id)
                    return true;
            return false;
        }, 20000);
        return requestFrom(sent);
    }
    // A request leaves the store's list once it has been answered, so this tells open requests
    // from settled ones.
    bool listed(const QString &id) const
    {
        for (const ChildRequest &r : x.f->store->state().requests)
            if (r.id == id)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(x.start()); }
    void init()
    {
        // The empty edit leaves the fixture's own policy in place. A test that needs other values
        // resets again with its own edit.
        x.reset(phone, [](QJsonObject &) {});
        requests = std::make_unique<ChildRequestPlayer>(*x.f->service);
    }

    // Internet time at 14:00 with internetOkUntil 14:20: 14:50, and the
    // answer says the app granted it.
    void internetExtendsFromItsEnd()
    {
        // This replaces the reset done by init(), so the player has to be made again as well.
        x.reset(phone, [](QJsonObject &p) { p.insert("internetOkUntil", utcText(localAt(1, 14, 20))); });
        requests = std::make_unique<ChildRequestPlayer>(*x.f->service);
        const ChildRequest r = sendAndWait(phone, "internet", 30);
        // With no other amount given, the 30 minutes asked for are used. They are added to the
        // running end of 14:20; counting from the answer at 14:00 would give 14:30 and cost the
        // child 20 minutes.
        tlmtest::runTask(answerChildRequest(*x.f->session, r, true, std::nullopt, localAt(1, 14, 0)));
        QCOMPARE(x.lastPut(phone).value("internetOkUntil").toString(), utcText(localAt(1, 14, 50)));
        const QJsonObject answer = requests->answers().last();
        QCOMPARE(answer.value("approve").toBool(), true);
        QCOMPARE(answer.value("minutes").toInt(), 0);
        QCOMPARE(answer.value("day").toString(), QStringLiteral("2027-01-01"));
        QVERIFY(!listed(r.id));
    }

    // A "time" request raises the day's allowance instead of moving an end. bonusDate ties the 20
    // minutes to the local day of the answer, and the answer carries 0 because the policy has
    // them.
    void timeRequestGoesToTodaysExtraTime()
    {
        const ChildRequest r = sendAndWait(phone, "time", 20);
        tlmtest::runTask(answerChildRequest(*x.f->session, r, true, std::nullopt, localAt(1, 14, 0)));
        QCOMPARE(x.lastPut(phone).value("bonusMin").toInt(), 20);
        QCOMPARE(x.lastPut(phone).value("bonusDate").toString(), QStringLiteral("2027-01-01"));
        QCOMPARE(requests->answers().last().value("minutes").toInt(), 0);
    }

    void denySendsTheAskedMinutes()
    {
        const ChildRequest r = sendAndWait(phone, "time", 25);
        // Counting from here keeps the check independent of puts made earlier.
        const int before = x.puts(phone);
        tlmtest::runTask(answerChildRequest(*x.f->session, r, false, std::nullopt, localAt(1, 14, 0)));
        QCOMPARE(x.puts(phone), before);
        // Nothing was granted, so the answer repeats the 25 minutes asked for and does not use the
        // 0 that stands for a grant in the policy.
        QCOMPARE(requests->answers().last().value("approve").toBool(), false);
        QCOMPARE(requests->answers().last().value("minutes").toInt(), 25);
        QVERIFY(!listed(r.id));
    }

    void unknownDeviceOnlyAnswers()
    {
        ChildRequest r = sendAndWait(phone, "time", 15);
        // Only this copy names the unknown device. With no device there is no policy to extend, so
        // no put goes out and the approval itself carries the 15 minutes.
        r.deviceId = QStringLiteral("dev-gone");
        const int before = x.puts(phone);
        tlmtest::runTask(answerChildRequest(*x.f->session, r, true, std::nullopt, localAt(1, 14, 0)));
        QCOMPARE(x.puts(phone), before);
        QCOMPARE(requests->answers().last().value("approve").toBool(), true);
        QCOMPARE(requests->answers().last().value("minutes").toInt(), 15);
    }

    // A granted request whose answer failed: the next approval only posts,
    // with minutes 0, so the time is granted once.
    void failedAnswerThenApproveAgainGrantsOnce()
    {
        const ChildRequest r = sendAndWait(phone, "internet", 30);
        const int before = x.puts(phone);
        // From here the double rejects answers, while policy puts still go through. That splits
        // the two steps of an approval.
        requests->setMode(ChildRequestPlayer::Mode::refuse);
        QVERIFY_THROWS_EXCEPTION(ServiceFailure,
                                 tlmtest::runTask(answerChildRequest(*x.f->session, r, true, std::nullopt, localAt(1, 14, 0))));
        // The put went out before the answer failed, so the time is already granted. The request
        // stays listed so that the parent can answer it again.
        QCOMPARE(x.puts(phone), before + 1);
        QVERIFY(listed(r.id));
        requests->setMode(ChildRequestPlayer::Mode::answer);
        tlmtest::runTask(answerChildRequest(*x.f->session, r, true, std::nullopt, localAt(1, 14, 1)));
        // A second put here would add another 30 minutes to the end that the first one set.
        QCOMPARE(x.puts(phone), before + 1);
        // The refused answer is recorded too, which makes two.
        QCOMPARE(requests->answers().size(), 2);
        QCOMPARE(requests->answers().last().value("minutes").toInt(), 0);
        QVERIFY(!listed(r.id));
    }

    // The request card's other amount: eleven amounts and a custom one;
    // dismissing leaves the request as it was.
    void otherAmount()
    {
        const ChildRequest r = sendAndWait(phone, "time", 30);
        auto *tab = new ChildRequestsTab(*x.f->session, x.f->root.get());
        tab->resize(600, 500);
        tab->show();
        QPushButton *other = nullptr;
        // The card appears once the tab has built its list, so its button is polled for.
        QVERIFY(QTest::qWaitFor([&] { return (other = x.f->find<QPushButton>("requestOtherAmount")) != nullptr; }, 20000));
        other->click();
        QWidget *sheet = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (sheet = x.f->find("minutesSheet")) != nullptr; }, 20000));
        QStringList offered;
        // Only names with the "minutes." prefix are collected, so other buttons on the sheet do
        // not affect the list. The comparison also fixes the order of the amounts.
        for (QPushButton *b : sheet->findChildren<QPushButton *>())
            if (b->objectName().startsWith("minutes."))
                offered << b->objectName();
        QCOMPARE(offered, (QStringList{"minutes.15", "minutes.30", "minutes.45", "minutes.60", "minutes.90", "minutes.120",
                                       "minutes.180", "minutes.240", "minutes.300", "minutes.360", "minutes.480",
                                       "minutes.custom"}));
        // Closing without a choice is the dismissal. The short wait after it gives an unwanted
        // answer time to arrive before the list is checked.
        static_cast<Screen *>(sheet)->close();
        QTest::qWait(100);
        QVERIFY(listed(r.id));
        QVERIFY(requests->answers().isEmpty());
        // Choosing 45 minutes approves with them.
        other->click();
        QVERIFY(QTest::qWaitFor([&] { return (sheet = x.f->find("minutesSheet")) != nullptr; }, 20000));
        sheet->findChild<QPushButton *>("minutes.45")->click();
        QTRY_COMPARE(requests->answers().size(), 1);
        // The child asked for 30 minutes, so 45 shows that the chosen amount replaces the asked
        // one and is not added to it.
        QCOMPARE(x.lastPut(phone).value("bonusMin").toInt(), 45);
        delete tab;
    }
};

int main(int argc, char **argv)
{
    // The "2027-01-01" dates are local, so the zone is set before Qt first uses local time.
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QApplication app(argc, argv);
    TestRequests test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_requests.moc"
