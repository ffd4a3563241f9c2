#pragma once

#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>

#include <optional>

// Locate requests and location history on the family-service double, for
// the tests and the stand-in alike. POST "/v1/devices/<id>/locate" answers
// {"online", "requestedAt"} and then, as the chosen answer says, pushes a
// "location" event stamped a chosen number of seconds from "requestedAt"
// (only while the device is online), stays silent, or refuses with 500.
// GET "/v1/devices/<id>/locations" answers the fixes set for the device
// whose "at" lies between "from" and "to" (or a chosen raw reply) and
// records each "from" and "to".
// Its routes stay on the double; once the player is gone they answer 410.
class LocationPlayer : public QObject {
    Q_OBJECT
public:
    enum class Answer { report, silent, refuse };

    explicit LocationPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    // How the next locate requests are answered. report: after delayMs a
    // fix at the device's last position with "at" = requestedAt + atOffsetSeconds.
    void setAnswer(Answer answer, int atOffsetSeconds = 0, int delayMs = 50);
    // The time the service says it took the request; now when invalid.
    void setRequestedAt(const QDateTime &at) { mRequestedAt = at; }
    // Online as said; unset: as the device's status "connected" says.
    void setOnline(std::optional<bool> online) { mOnline = online; }
    // A reported fix moves up to this many metres from the last one, so a
    // fresh fix of the stand-in is a new place too.
    void setJitterMetres(double metres) { mJitterMetres = metres; }

    void setHistory(const QString &deviceId, const QJsonArray &fixes) { mHistory.insert(deviceId, fixes); }
    // A reply body sent as it is instead of the fixes (a malformed reply).
    void setRawHistory(std::optional<QByteArray> body) { mRawHistory = std::move(body); }
    void setHistoryDelayMs(int ms) { mHistoryDelayMs = ms; }

    struct Span {
        QString from;
        QString to;
    };
    QList<Span> historyRequests() const { return mSpans; }
    int locateCount() const { return mLocates; }

private:
    FamilyReply locate(const FamilyRequest &request);
    FamilyReply history(const FamilyRequest &request);

    FamilyServiceDouble &mService;
    Answer mAnswer = Answer::report;
    int mAtOffset = 0;
    int mDelayMs = 50;
    std::optional<bool> mOnline = true;
    double mJitterMetres = 0;
    QDateTime mRequestedAt;
    QHash<QString, QJsonArray> mHistory;
    std::optional<QByteArray> mRawHistory;
    int mHistoryDelayMs = 0;
    QList<Span> mSpans;
    int mLocates = 0;
};
