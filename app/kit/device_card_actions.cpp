/*
 * Collects the buttons that registered sources offer for one device. Sources live in one map by
 * key, so registering a key again replaces both its source and its order, and they are asked anew
 * on each call.
 */
#include "app/kit/device_card_actions.h"

#include <QList>
#include <QMap>

#include <algorithm>

namespace {

struct Source {
    int order = 0;
    DeviceCardActionSource give;
};

QMap<QString, Source> &sources()
{
    static QMap<QString, Source> map;
    return map;
}

} // namespace

void setDeviceCardAction(const QString &key, int order, DeviceCardActionSource source)
{
    if (!source)
        sources().remove(key);
    else
        sources().insert(key, {order, std::move(source)});
}

QList<RegisteredDeviceCardAction> deviceCardActions(SignedInSession &session, const ChildDevice &device)
{
    QList<RegisteredDeviceCardAction> out;
    for (const Source &s : std::as_const(sources())) {
        if (auto action = s.give(session, device))
            out.append({s.order, std::move(*action)});
    }
    // The map iterates by key and the sort is stable, so sources with equal order values come out
    // in key order.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.order < b.order; });
    return out;
}
