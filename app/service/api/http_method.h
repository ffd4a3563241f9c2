#pragma once

#include <QByteArray>

// The HTTP methods the family service's REST API uses.
enum class HttpMethod { get, post, put, del };

inline QByteArray httpMethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get: return QByteArrayLiteral("GET");
    case HttpMethod::post: return QByteArrayLiteral("POST");
    case HttpMethod::put: return QByteArrayLiteral("PUT");
    case HttpMethod::del: return QByteArrayLiteral("DELETE");
    }
    return QByteArrayLiteral("GET");
}
