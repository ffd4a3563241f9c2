/*
 * Checks the method channel and the messenger below it, from a call to its decoded result. Mostly
 * two channels of one name share a messenger: one has the handler, the other calls, and the
 * message and its reply pass between them as encoded bytes. Delivery is queued to the event loop,
 * so a result exists only after the loop has run. The cases pin down what a caller gets when the
 * handler is missing, silent, answers twice or sends bytes that cannot be decoded.
 */
#include "engine/engine_messenger.h"
#include "engine/method_channel.h"
#include "engine/standard_method_codec.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Calls `method` on `channel` and waits for the result.
std::optional<MethodResult> call(MethodChannel &channel, const QString &method, const EncodableValue &arguments = {})
{
    // Stays empty until the callback runs, so a returned nullopt means that nothing was answered
    // within 20 seconds. That differs from NotImplemented, which is an answer.
    std::optional<MethodResult> result;
    channel.invokeMethod(method, arguments, nullptr, [&result](const MethodResult &r) { result = r; });
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

// Sends raw bytes and waits for the raw reply.
std::optional<QByteArray> sendRaw(BinaryMessenger &messenger, const QString &channel, const QByteArray &message)
{
    // Goes round the method codec, so a test can send bytes that no channel would produce. An
    // empty reply still counts as a reply, because the optional is then set.
    std::optional<QByteArray> reply;
    messenger.send(channel, message, [&reply](const QByteArray &r) { reply = r; });
    if (!QTest::qWaitFor([&reply] { return reply.has_value(); }, 20000))
        return std::nullopt;
    return reply;
}

} // namespace

class TestChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repliesReachTheCaller()
    {
        EngineMessenger messenger;
        MethodChannel host(QStringLiteral("tlm/test"), messenger);
        host.setMethodCallHandler([](const MethodCall &c, MethodReply reply) {
            if (c.method == QLatin1String("echo"))
                reply.success(c.arguments);
            else if (c.method == QLatin1String("fail"))
                reply.error(QStringLiteral("denied"), QStringLiteral("not allowed"), 7);
            else
                reply.notImplemented();
        });
        // A second channel of the same name installs no handler by merely being made, so the first
        // one keeps answering.
        MethodChannel app(QStringLiteral("tlm/test"), messenger);

        // A typed list inside a map shows that the arguments keep their exact kind through
        // encoding on the way there and on the way back.
        const auto echoed = call(app, QStringLiteral("echo"), EncodableMap{{"a", Float64List{1.5}}});
        QVERIFY(echoed && echoed->isSuccess());
        QVERIFY(echoed->value == EncodableValue(EncodableMap{{"a", Float64List{1.5}}}));

        const auto failed = call(app, QStringLiteral("fail"));
        QVERIFY(failed);
        QCOMPARE(failed->kind, MethodResult::Kind::Error);
        QCOMPARE(failed->errorCode, QStringLiteral("denied"));
        QCOMPARE(failed->errorMessage, QStringLiteral("not allowed"));
        QVERIFY(failed->errorDetails == EncodableValue(7));

        // A handler may refuse a method by name; the caller then sees the same kind of result as
        // when no handler exists.
        const auto unknown = call(app, QStringLiteral("nope"));
        QVERIFY(unknown);
        QCOMPARE(unknown->kind, MethodResult::Kind::NotImplemented);
    }

    void deliveryWaitsForTheEventLoop()
    {
        EngineMessenger messenger;
        bool handled = false;
        messenger.setMessageHandler(QStringLiteral("c"), [&handled](const QByteArray &, BinaryReply reply) {
            handled = true;
            reply(QByteArray("x"));
        });
        bool replied = false;
        messenger.send(QStringLiteral("c"), QByteArray("m"), [&replied](const QByteArray &) { replied = true; });
        // The loop has not run yet, so a handler called from inside send() would already have set
        // the flag. Callers can count on send() returning before anything is handled.
        QVERIFY(!handled);
        QTRY_VERIFY(replied);
    }

    void unansweredCallsAreNotImplemented_data()
    {
        QTest::addColumn<bool>("installHandler");
        QTest::newRow("no handler on the channel") << false;
        QTest::newRow("handler drops the reply") << true;
    }

    void unansweredCallsAreNotImplemented()
    {
        QFETCH(bool, installHandler);
        EngineMessenger messenger;
        MethodChannel host(QStringLiteral("tlm/test"), messenger);
        // The handler takes the reply and lets it go unused. Dropping it must still answer the
        // caller, who would otherwise wait for the whole timeout.
        if (installHandler)
            host.setMethodCallHandler([](const MethodCall &, MethodReply) {});
        MethodChannel app(QStringLiteral("tlm/test"), messenger);
        const auto result = call(app, QStringLiteral("anything"));
        QVERIFY(result);
        QCOMPARE(result->kind, MethodResult::Kind::NotImplemented);
    }

    void onlyTheFirstAnswerCounts()
    {
        EngineMessenger messenger;
        messenger.setMessageHandler(QStringLiteral("c"), [](const QByteArray &, BinaryReply reply) {
            reply(QByteArray("first"));
            reply(QByteArray("second"));
        });
        QStringList replies;
        messenger.send(QStringLiteral("c"), {}, [&replies](const QByteArray &r) { replies << QString::fromLatin1(r); });
        QTRY_COMPARE(replies, QStringList{QStringLiteral("first")});
        // Gives a late second reply time to arrive; the check above is satisfied as soon as the
        // first one is there.
        QTest::qWait(20);
        QCOMPARE(replies.size(), 1);
    }

    void malformedCallIsLoggedAndNotImplemented()
    {
        EngineMessenger messenger;
        MethodChannel host(QStringLiteral("tlm/window"), messenger);
        bool called = false;
        host.setMethodCallHandler([&called](const MethodCall &, MethodReply reply) {
            called = true;
            reply.success();
        });
        // Must come before the message is sent. It also makes the warning compulsory, as Qt Test
        // fails a case whose expected message never appears.
        QTest::ignoreMessage(QtWarningMsg, "Unable to construct method call from message on channel tlm/window");
        // 07 starts a text and 05 promises five bytes, but only the two bytes of "ab" follow, so
        // no method name can be read.
        const auto reply = sendRaw(messenger, QStringLiteral("tlm/window"), QByteArray::fromHex("07 05 6162"));
        QVERIFY(reply);
        // An empty raw reply is the form that a caller's channel reads as NotImplemented.
        QVERIFY(reply->isEmpty());
        QVERIFY(!called);
    }

    void malformedReplyIsAnError()
    {
        EngineMessenger messenger;
        messenger.setMessageHandler(QStringLiteral("c"), [](const QByteArray &, BinaryReply reply) {
            // 00 announces success and 03 a 32-bit integer whose four bytes are absent. The caller
            // must get an error result rather than no result.
            reply(QByteArray::fromHex("0003"));
        });
        MethodChannel app(QStringLiteral("c"), messenger);
        const auto result = call(app, QStringLiteral("m"));
        QVERIFY(result);
        QCOMPARE(result->kind, MethodResult::Kind::Error);
        QCOMPARE(result->errorCode, QStringLiteral("malformed-reply"));
    }

    void destroyedChannelStopsAnswering()
    {
        EngineMessenger messenger;
        // Held by pointer so that the channel can be destroyed while the messenger lives on.
        auto host = std::make_unique<MethodChannel>(QStringLiteral("tlm/test"), messenger);
        host->setMethodCallHandler([](const MethodCall &, MethodReply reply) { reply.success(); });
        QVERIFY(messenger.hasMessageHandler(QStringLiteral("tlm/test")));
        host.reset();
        // The handler must go with its channel, or the messenger would later call into a destroyed
        // object. The next call then takes the path of a channel without a handler.
        QVERIFY(!messenger.hasMessageHandler(QStringLiteral("tlm/test")));
        MethodChannel app(QStringLiteral("tlm/test"), messenger);
        const auto result = call(app, QStringLiteral("m"));
        QVERIFY(result);
        QCOMPARE(result->kind, MethodResult::Kind::NotImplemented);
    }

    void resultSkippedWhenItsContextIsGone()
    {
        EngineMessenger messenger;
        messenger.setMessageHandler(QStringLiteral("c"), [](const QByteArray &, BinaryReply reply) {
            // A valid success is sent, so if the callback stays silent the cause is the missing
            // context and not a failed call.
            reply(StandardMethodCodec::encodeSuccessEnvelope());
        });
        MethodChannel app(QStringLiteral("c"), messenger);
        auto context = std::make_unique<QObject>();
        bool called = false;
        app.invokeMethod(QStringLiteral("m"), {}, context.get(), [&called](const MethodResult &) { called = true; });
        // Destroyed before the loop runs, which is to say while the message is still queued. The
        // wait afterwards leaves time for the reply that must be ignored.
        context.reset();
        QTest::qWait(30);
        QVERIFY(!called);
    }
};

// An event loop is needed here but no window system, so the core application is enough.
QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channel.moc"
