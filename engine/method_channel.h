#pragma once

#include "engine/binary_messenger.h"
#include "engine/method_call.h"
#include "engine/method_reply.h"
#include "engine/method_result.h"

#include <QPointer>
#include <QString>

#include <functional>

// A named channel of method calls over a messenger, in the standard
// method codec. The channel must not outlive its messenger; destroying
// the channel removes its handler, so later calls go unanswered
// ("not implemented").
class MethodChannel {
public:
    using MethodCallHandler = std::function<void(const MethodCall &call, MethodReply reply)>;
    using ResultCallback = std::function<void(const MethodResult &result)>;

    MethodChannel(QString name, BinaryMessenger &messenger);
    ~MethodChannel();

    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    const QString &name() const { return m_name; }

    // An empty handler stops answering.
    void setMethodCallHandler(MethodCallHandler handler);

    // Calls `method` on the other side; `onResult` runs on the event loop
    // while `context` lives. A reply that cannot be decoded arrives as the
    // error "malformed-reply".
    void invokeMethod(const QString &method, const EncodableValue &arguments = {}, QObject *context = nullptr,
                      ResultCallback onResult = {});

private:
    QString m_name;
    BinaryMessenger &m_messenger;
    bool m_hasHandler = false;
};
