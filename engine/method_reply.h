#pragma once

#include "engine/binary_messenger.h"
#include "engine/encodable_value.h"

#include <QString>

// The answer to one method call. The first answer counts; later ones are
// ignored; a reply dropped unanswered answers "not implemented".
class MethodReply {
public:
    explicit MethodReply(BinaryReply reply) : m_reply(std::move(reply)) {}

    void success(const EncodableValue &result = {});
    void error(const QString &code, const QString &message = {}, const EncodableValue &details = {});
    void notImplemented();

private:
    BinaryReply m_reply;
};
