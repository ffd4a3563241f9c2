#include "app/service/child_device.h"
#include "app/service/family_reply.h"
#include "app/service/json_reader.h"
#include "app/service/record_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Walks both values side by side: same types, same texts and numbers, the
// same keys in the same order, and each key found by value().
bool same(const FlatJsonValue &flat, const QJsonValue &qt, QString *why)
{
    if (flat.type() != qt.type()) {
        *why = QStringLiteral("type %1 instead of %2").arg(flat.type()).arg(qt.type());
        return false;
    }
    switch (qt.type()) {
    case QJsonValue::String:
        if (flat.toString() != qt.toString())
            *why = QStringLiteral("text \"%1\" instead of \"%2\"").arg(flat.toString(), qt.toString());
        return flat.toString() == qt.toString();
    case QJsonValue::Double:
        if (flat.toDouble() != qt.toDouble())
            *why = QStringLiteral("number %1 instead of %2").arg(flat.toDouble(), 0, 'g', 17).arg(qt.toDouble(), 0, 'g', 17);
        return flat.toDouble() == qt.toDouble();
    case QJsonValue::Bool: return flat.toBool() == qt.toBool();
    case QJsonValue::Array: {
        const FlatJsonArray a = flat.toArray();
        const QJsonArray b = qt.toArray();
        if (a.size() != b.size()) {
            *why = QStringLiteral("%1 items instead of %2").arg(a.size()).arg(b.size());
            return false;
        }
        qsizetype i = 0;
        for (const FlatJsonValue item : a) {
            if (!same(item, b.at(i++), why))
                return false;
        }
        return true;
    }
    case QJsonValue::Object: {
        const FlatJsonObject a = flat.toObject();
        const QJsonObject b = qt.toObject();
        if (a.size() != b.size()) {
            *why = QStringLiteral("%1 members instead of %2").arg(a.size()).arg(b.size());
            return false;
        }
        auto it = a.begin();
        for (auto other = b.begin(); other != b.end(); ++other, ++it) {
            if (it.key() != other.key()) {
                *why = QStringLiteral("key \"%1\" instead of \"%2\"").arg(it.key(), other.key());
                return false;
            }
            if (!same(it.value(), other.value(), why))
                return false;
            // Found by value() as QJsonObject finds it (containers by type:
            // walking them again would double the work at every level). A
            // key written with a raw leading U+FEFF reads without it but is
            // another key, so the lookup may find another member.
            const QByteArray latin1 = other.key().toLatin1();
            if (QString::fromLatin1(latin1) == other.key()) {
                const FlatJsonValue found = a.value(QLatin1StringView(latin1));
                const QJsonValue expected = b.value(other.key());
                const bool container = expected.isArray() || expected.isObject();
                if (found.type() != expected.type() || (!container && found.toQJsonValue() != expected)) {
                    *why = QStringLiteral("value() of \"%1\" differs").arg(other.key());
                    return false;
                }
            }
        }
        return true;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: return true;
    }
    return false;
}

QByteArray nested(int depth, const char *open, const char *inner, const char *close)
{
    QByteArray out;
    for (int i = 0; i < depth; ++i)
        out += open;
    out += inner;
    for (int i = 0; i < depth; ++i)
        out += close;
    return out;
}

// A device of a family reply with members of every kind its records read.
const char *const fullDevice = R"({
    "id": "d1", "name": "Laptop \u00e9", "childName": "Linh", "platform": "android", "familyId": "f1",
    "access": "view", "sharedBy": "Mai",
    "command": {"id": "c1", "type": "restart", "createdAt": "2026-05-01T10:00:00.250Z", "target": "t"},
    "status": {
        "lastSeen": "2026-05-01T10:00:00Z", "locked": true, "lockReason": "schedule", "remainingMin": 30.9,
        "agentVersion": "3.4", "appVersion": "3.4", "appSource": "store", "lastCommandId": "c1",
        "pausedUntil": "2026-05-01T11:00:00+07:00", "todayMin": -4, "todayTopApps": {"b": 5, "a": 7, "c": -1},
        "runningApps": [{"id": "r", "name": "R", "process": "r.exe"}, 3],
        "installedApps": [{"name": "N\u00e9", "id": "i"}, {"id": "j", "process": null}],
        "installedSig": "s", "inUse": true, "agentGap": {"from": "2026-05-01T09:00:00Z", "to": "x"},
        "warnings": ["w", 1, "v"], "features": ["call"], "power": "on", "error": "e", "model": "M",
        "lastAutoOffAt": "2026-05-01T08:00:00Z", "hw": {"mic": true, "cam": 1, "gps": false},
        "iosProtect": {"screenTime": true, "auth": "a", "removalBlocked": 1},
        "iosGroups": [{"id": "g", "name": 3}, {"id": 2}], "iosUsage": {"day": 20260501, "total": 5, "groups": {"g": 2.5}},
        "iosDiag": {"usage": {"allApps": 9}}, "connected": false, "shotsState": "on",
        "upd": {"state": "done", "req": "q", "version": "2", "at": "2026-05-01T08:00:00Z"},
        "installBlocked": [{"id": "x.y", "at": "2026-05-01T08:00:00Z"}, {"name": "Z"}, 4],
        "deviceModel": "DM", "osVersion": "14", "formFactor": "phone", "perms": {"usage": true}
    },
    "policy": {
        "dailyLimitMin": 120, "bonusMin": 15, "bonusDate": "2026-05-01", "lockedNow": false,
        "lockedUntil": "2026-05-01T12:00:00Z", "unlockUntil": null,
        "apps": {"enabled": true, "blockedApps": ["b", "a", 3],
                 "customApps": [{"id": "c", "name": "C", "isGame": false, "windowsProcesses": ["c.exe", 1],
                                 "domains": ["c.example"], "macApps": {"x": 1}}]},
        "web": {"enabled": true, "level": "strict", "customCategories": ["adult"], "blockList": ["a.example"],
                "allowList": [], "forceSafeSearch": "yes", "siteLimits": {"v.example": 30, "w.example": -2},
                "siteWindows": {"v.example": [{"days": [1, 9, 2], "start": "07:00", "end": "08:00"}, {"start": "x"}]},
                "allowOnly": true, "youtubeChannels": ["ch"], "blockShorts": true},
        "appLimits": {"a": 30, "b": 45.5},
        "appWindows": {"a": [{"days": [6, 7], "start": "16:00", "end": "18:00"}], "b": "none"},
        "schedules": [{"id": "s", "label": "Night", "days": [7, 1, 1], "start": "21:00", "end": "06:30",
                       "action": "noInternet", "enabled": false}],
        "screenshots": {"enabled": true, "intervalSec": 60, "retentionDays": 30},
        "weeklyLimitsMin": {"1": 60, "8": 30, "x": 10, "2": -1},
        "pcPassword": {"salt": "s", "hash": "h"}, "language": "vi", "location": {"enabled": false},
        "notify": {"powerOn": true}, "ios": {"mode": "family", "apps": [1, {"b": null}]},
        "pauseEnd": "2026-05-01T12:00:00Z", "quickBlock": {"noGames": true, "until": "2026-05-01T12:00:00Z"},
        "internetOkUntil": "bad time", "install": {"block": true, "since": "2026-05-01T08:00:00Z",
                                                   "allowApps": ["a", "", 2]}
    },
    "location": {"lat": 21.0, "lon": 105.8, "acc": 12}
})";

} // namespace

class TestJsonReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every document is accepted or refused as QJsonDocument does, and read
    // to the same values, keys in the same order. (The rows are plain string
    // literals: moc misreads raw ones holding backslashes.)
    void readsAsQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("every value type")
            << QByteArray("{\"s\":\"x\",\"n\":1.5,\"i\":-3,\"t\":true,\"f\":false,\"z\":null,\"a\":[1,\"b\",[],{}],\"o\":{\"p\":{}}}");
        QTest::newRow("blanks") << QByteArray(" \t\r\n{ \"a\" :\n[ 1 , 2 ] } \n");
        QTest::newRow("empty containers") << QByteArray("[{}, [], {\"\": 1}]");
        QTest::newRow("escapes") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\", \"\\u00e9\\u20AC\\u0000\", \"\\x\\'\"]");
        QTest::newRow("surrogate pair") << QByteArray("[\"\\ud83d\\ude00\", \"a\\uD83D\\uDE00b\"]");
        QTest::newRow("lone surrogates") << QByteArray("[\"a\\ud800b\", \"\\udc00\", \"\\udc00\\ud800\", \"\\ud800\\ud800\\udc00\"]");
        QTest::newRow("raw UTF-8") << QByteArray("[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf\"]");
        QTest::newRow("raw control characters") << QByteArray("[\"a\tb\x01\nc\x7f\"]");
        QTest::newRow("big numbers")
            << QByteArray("[12345678901234567890, -9223372036854775808, 9223372036854775807, 9007199254740993, 1.5e300]");
        QTest::newRow("negative and fractional numbers")
            << QByteArray("[-0.5, -17, 0.1, 4.9e-324, 2.2250738585072014e-308, 1E+2, 1e-5, -0, -0.0]");
        QTest::newRow("whole numbers written as doubles")
            << QByteArray("[1.0, 1e2, 12345678901234567.890, 1e18, 1e19, -9.2233720368547758e18, 9.2233720368547758e18]");
        QTest::newRow("numbers QJsonDocument also takes") << QByteArray("[.5, 1., -.5, 1.e5]");
        QTest::newRow("number too large") << QByteArray("[1e400]");
        QTest::newRow("number too small") << QByteArray("[-1e-400]");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("plus sign") << QByteArray("[+1]");
        QTest::newRow("lone minus") << QByteArray("[-]");
        QTest::newRow("exponent without digits") << QByteArray("[1e]");
        QTest::newRow("lone point") << QByteArray("[.]");
        QTest::newRow("word") << QByteArray("[tru]");
        QTest::newRow("capital word") << QByteArray("[True]");
        QTest::newRow("word run on") << QByteArray("[nullx]");
        QTest::newRow("single quotes") << QByteArray("['a']");
        QTest::newRow("1,024 lists deep") << nested(1024, "[", "", "]");
        QTest::newRow("1,025 lists deep") << nested(1025, "[", "", "]");
        QTest::newRow("1,024 objects deep") << nested(1024, "{\"a\":", "1", "}");
        QTest::newRow("1,025 objects deep") << nested(1025, "{\"a\":", "1", "}");
        QTest::newRow("truncated list") << QByteArray("{\"a\":[1,2");
        QTest::newRow("truncated text") << QByteArray("[\"abc");
        QTest::newRow("truncated escape") << QByteArray("[\"abc\\");
        QTest::newRow("truncated \\u") << QByteArray("[\"\\u00");
        QTest::newRow("bad \\u") << QByteArray("[\"\\u12g4\"]");
        QTest::newRow("truncated key") << QByteArray("{\"a");
        QTest::newRow("truncated member") << QByteArray("{\"a\":");
        QTest::newRow("open list") << QByteArray("[");
        QTest::newRow("nothing") << QByteArray("");
        QTest::newRow("only blanks") << QByteArray("  \n");
        QTest::newRow("trailing garbage") << QByteArray("{\"a\":1} x");
        QTest::newRow("two documents") << QByteArray("{}{}");
        QTest::newRow("trailing NUL") << QByteArray("[1]\0", 4);
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("trailing comma in object") << QByteArray("{\"a\":1,}");
        QTest::newRow("leading comma") << QByteArray("[,1]");
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
        QTest::newRow("two colons") << QByteArray("{\"a\"::1}");
        QTest::newRow("number key") << QByteArray("{1:2}");
        QTest::newRow("form feed blank") << QByteArray("\f{}");
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{\"a\":1}");
        QTest::newRow("invalid UTF-8 byte") << QByteArray("[\"a\xff\"]");
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]");
        QTest::newRow("overlong 3-byte UTF-8") << QByteArray("[\"\xe0\x80\x80\"]");
        QTest::newRow("UTF-8 surrogate") << QByteArray("[\"\xed\xa0\x80\"]");
        QTest::newRow("UTF-8 beyond U+10FFFF") << QByteArray("[\"\xf4\x90\x80\x80\"]");
        QTest::newRow("UTF-8 continuation alone") << QByteArray("[\"\x80\"]");
        QTest::newRow("UTF-8 cut short") << QByteArray("[\"ab\xc3");
        QTest::newRow("escaped non-ASCII") << QByteArray("[\"\\\xc3\xa9\"]");
        QTest::newRow("escaped byte of 0x80 or above") << QByteArray("[\"\\\x80\", \"\\\xed" "d\"]");
        QTest::newRow("UTF-8 outside a text") << QByteArray("[1]\xc3\xa9");
        QTest::newRow("duplicate keys") << QByteArray("{\"a\":1,\"b\":3,\"a\":2,\"c\":{\"x\":1,\"x\":[2]}}");
        QTest::newRow("escaped duplicate key") << QByteArray("{\"a\":1,\"\\u0061\":2}");
        QTest::newRow("key led by an escaped U+FEFF") << QByteArray("{\"name\":\"A\",\"\\ufeffname\":\"B\"}");
        QTest::newRow("key order") << QByteArray("{\"b\":1,\"a\":2,\"B\":3,\"é\":4,\"\\ud83d\\ude00\":5,\"\\uffee\":6,\"\":7}");
        QTest::newRow("keys in order") << QByteArray("{\"a\":1,\"b\":{\"c\":2,\"d\":3},\"e\":[]}");
    }
    void readsAsQJsonDocument()
    {
        QFETCH(QByteArray, json);
        QJsonParseError qtError;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &qtError);
        FlatJsonError error;
        const std::optional<FlatJson> flat = FlatJson::read(json, &error);
        QCOMPARE(bool(flat), qtError.error == QJsonParseError::NoError);
        QCOMPARE(error.kind == FlatJsonError::None, bool(flat));
        if (!flat)
            return;
        const QJsonValue qt = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        QString why;
        QVERIFY2(same(flat->root(), qt, &why), qPrintable(why));
        QCOMPARE(flat->root().toQJsonValue(), qt);
    }

    // A value of any type stands alone, as the service client reads a reply.
    void readsAnyValue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("text") << QByteArray(" \"a\\nb\" ");
        QTest::newRow("number") << QByteArray("-12.5");
        QTest::newRow("truth value") << QByteArray("false");
        QTest::newRow("null") << QByteArray("null");
    }
    void readsAnyValue()
    {
        QFETCH(QByteArray, json);
        const QJsonValue qt = QJsonDocument::fromJson("[" + json + "]").array().at(0);
        const std::optional<FlatJson> flat = FlatJson::read(json);
        QVERIFY(flat);
        QString why;
        QVERIFY2(same(flat->root(), qt, &why), qPrintable(why));
    }

    void looksUpMembers()
    {
        const auto flat = FlatJson::read("{\"k\\u0065y\":1,\"x\":\"a\",\"x\":\"b\",\"t\":\"v\\u0069ew\",\"n\":null}");
        QVERIFY(flat);
        const FlatJsonObject o = flat->root().toObject();
        QCOMPARE(o.value(QLatin1StringView("key")).toDouble(), 1.0);
        QCOMPARE(o.value(QLatin1StringView("x")).toString(), QStringLiteral("b"));
        QVERIFY(o.value(QLatin1StringView("missing")).isUndefined());
        QVERIFY(o.value(QLatin1StringView("n")).isNull());
        QVERIFY(o.value(QLatin1StringView("t")).textEquals(QLatin1StringView("view")));
        QVERIFY(!o.value(QLatin1StringView("t")).textEquals(QLatin1StringView("vie")));
        QVERIFY(!o.value(QLatin1StringView("n")).textEquals(QLatin1StringView("null")));
        QCOMPARE(o.size(), 4);
        // Values of another type read as Qt's do: empty, zero, the fallback.
        const FlatJsonValue text = o.value(QLatin1StringView("x"));
        QCOMPARE(text.toDouble(), 0.0);
        QCOMPARE(text.toBool(true), true);
        QVERIFY(text.toObject().isEmpty() && text.toArray().isEmpty());
        QCOMPARE(o.value(QLatin1StringView("key")).toString(), QString());
        QString appended = QStringLiteral("<");
        text.appendText(appended);
        o.value(QLatin1StringView("key")).appendText(appended);
        o.value(QLatin1StringView("t")).appendText(appended);
        QCOMPARE(appended, QStringLiteral("<bview"));
    }

    // A key led by U+FEFF is another key, not the one after it (its text, as
    // QJsonObject's, reads without the mark when it was written raw).
    void byteOrderMarkInKeysIsKept()
    {
        const QByteArray json("{\"\xef\xbb\xbflocked\":true,\"name\":\"A\",\"\xef\xbb\xbfname\":\"B\"}");
        const auto flat = FlatJson::read(json);
        QVERIFY(flat);
        const FlatJsonObject o = flat->root().toObject();
        QVERIFY(o.value(QLatin1StringView("locked")).isUndefined());
        QCOMPARE(o.value(QLatin1StringView("name")).toString(), QStringLiteral("A"));
        QCOMPARE(o.size(), 3);
        // Walked as QJsonDocument walks it. (Its values compare equal to
        // nothing built from texts: QJsonObject keeps the raw key's bytes.)
        QString why;
        QVERIFY2(same(flat->root(), QJsonDocument::fromJson(json).object(), &why), qPrintable(why));
        // Texts read as QJsonValue::toString reads them: a raw leading mark
        // dropped, an escaped one kept.
        const QByteArray texts("[\"\xef\xbb\xbf\", \"\xef\xbb\xbf\xc3\xa9\", \"a\xef\xbb\xbf\", \"\\ufeffb\"]");
        const auto flatTexts = FlatJson::read(texts);
        QVERIFY(flatTexts);
        const QJsonArray qt = QJsonDocument::fromJson(texts).array();
        QStringList read;
        for (const FlatJsonValue item : flatTexts->root().toArray())
            read << item.toString();
        QCOMPARE(read, (QStringList{QString(), QStringLiteral("é"), QStringLiteral("a\uFEFF"), QStringLiteral("\uFEFFb")}));
        QStringList qtRead;
        for (const QJsonValue item : qt)
            qtRead << item.toString();
        QCOMPARE(read, qtRead);
    }

    // Both readers over inputs mutated from valid documents: each input is
    // accepted or refused alike and read to the same values. The seed is
    // fixed and the count bounded, so every run checks the same inputs.
    void agreesWithQJsonDocumentOnMutatedInputs()
    {
        const QList<QByteArray> seeds = {
            QByteArray(fullDevice),
            QByteArray("{\"t\":\"request\",\"request\":{\"id\":\"r\\u0031\",\"device_id\":\"d\",\"minutes\":15.5e0}}"),
            QByteArray("[\"\xef\xbb\xbf\\ufeff\", {\"\xc3\xa9\":[-0.0, 1e-7, 123456789012345678901]}, \"\\ud83d\\ude00\", null, true]"),
            QByteArray("{\"a\":{\"b\":{\"c\":[1,2,{\"a\":\"\\\"\\\\\\/\"}]}},\"a\":false}"),
        };
        // Pieces that reach the readers' corners: escapes, surrogates, the
        // byte-order mark, multi-byte UTF-8 and its broken forms, numbers.
        const QList<QByteArray> pieces = {
            "\"", "\\", "\\u", "\\ufeff", "\\ud800", "\\udc00", "\\u0000", "\xef\xbb\xbf", "\xc3\xa9", "\xf0\x9f\x98\x80",
            "\xc3", "\x80", "\xff", "\xed\xa0\x80", "{", "}", "[", "]", ",", ":", " ", "\t", "\x01", "0", "-", ".", "e",
            "1e308", "1e400", "-0", "9007199254740993", "true", "null", "\"\":1,",
        };
        QRandomGenerator random(20261231);
        const auto pick = [&](qsizetype n) { return qsizetype(random.bounded(int(std::max<qsizetype>(n, 1)))); };
        int accepted = 0;
        constexpr int inputs = 4000;
        for (int i = 0; i < inputs; ++i) {
            QByteArray json = seeds.at(pick(seeds.size()));
            const int mutations = 1 + random.bounded(3);
            for (int m = 0; m < mutations; ++m) {
                const qsizetype at = pick(json.size() + 1);
                switch (random.bounded(4)) {
                case 0: json.insert(at, pieces.at(pick(pieces.size()))); break;
                case 1: json.replace(at, 1 + pick(4), pieces.at(pick(pieces.size()))); break;
                case 2: json.remove(at, 1 + pick(8)); break;
                default: json.insert(at, json.mid(pick(json.size()), 1 + pick(16))); break;
                }
            }
            QJsonParseError qtError;
            const QJsonDocument doc = QJsonDocument::fromJson(json, &qtError);
            const std::optional<FlatJson> flat = FlatJson::read(json);
            const QByteArray shown = json.toPercentEncoding(" {}[]\":,");
            QVERIFY2(bool(flat) == (qtError.error == QJsonParseError::NoError), shown.constData());
            if (!flat)
                continue;
            ++accepted;
            const QJsonValue qt = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
            QString why;
            QVERIFY2(same(flat->root(), qt, &why), qPrintable(why + u' ' + QString::fromLatin1(shown)));
        }
        // Enough of them stay documents for the values to be compared.
        QVERIFY2(accepted > inputs / 10, qPrintable(QString::number(accepted)));
    }

    // The same device read from QJsonDocument's values and from FlatJson's
    // gives the same record, or the same failure.
    void readsRecordsAsFromQJsonObject_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("every member") << QByteArray(fullDevice);
        QTest::newRow("nothing") << QByteArray("{}");
        QTest::newRow("members of no object") << QByteArray("{\"status\": 1, \"policy\": [], \"command\": \"c\"}");
        QTest::newRow("name of the wrong type") << QByteArray("{\"name\": 5}");
        QTest::newRow("status text of the wrong type") << QByteArray("{\"status\": {\"agentVersion\": []}}");
        QTest::newRow("app entry of the wrong type")
            << QByteArray("{\"status\": {\"installedApps\": [{\"name\": 1, \"id\": 2}]}}");
        QTest::newRow("app map of the wrong type") << QByteArray("{\"status\": {\"todayTopApps\": {\"b\": 1, \"a\": \"x\"}}}");
        QTest::newRow("schedule of the wrong type") << QByteArray("{\"policy\": {\"schedules\": [1]}}");
        QTest::newRow("unreadable time of day")
            << QByteArray("{\"policy\": {\"schedules\": [{\"start\": \"25:00\"}]}}");
        QTest::newRow("weekday limit of the wrong type") << QByteArray("{\"policy\": {\"weeklyLimitsMin\": {\"1\": \"x\"}}}");
        QTest::newRow("password without salt") << QByteArray("{\"policy\": {\"pcPassword\": {\"hash\": \"h\"}}}");
        QTest::newRow("custom apps of the wrong type") << QByteArray("{\"policy\": {\"apps\": {\"customApps\": {}}}}");
        QTest::newRow("escaped keys and repeats")
            << QByteArray("{\"n\\u0061me\": \"A\", \"name\": \"B\", \"status\": {\"locked\": true, \"locked\": false}}");
    }
    void readsRecordsAsFromQJsonObject()
    {
        QFETCH(QByteArray, json);
        const QJsonObject qt = QJsonDocument::fromJson(json).object();
        const std::optional<FlatJson> flat = FlatJson::read(json);
        QVERIFY(flat);
        std::optional<ChildDevice> fromQt, fromFlat;
        QString qtError, flatError;
        try {
            fromQt = ChildDevice::fromJson(QStringLiteral("d1"), qt);
        } catch (const RecordError &e) {
            qtError = e.message();
        }
        try {
            fromFlat = ChildDevice::fromJson(QStringLiteral("d1"), flat->root().toObject());
        } catch (const RecordError &e) {
            flatError = e.message();
        }
        QCOMPARE(flatError, qtError);
        QCOMPARE(bool(fromFlat), bool(fromQt));
        if (!fromQt)
            return;
        QVERIFY(*fromFlat == *fromQt);
        QCOMPARE(fromFlat->status.toJson(), fromQt->status.toJson());
        QCOMPARE(fromFlat->policy.toJson(), fromQt->policy.toJson());
        QCOMPARE(fromFlat->status.installedApps.toList(), fromQt->status.installedApps.toList());
    }

    // A family reply's device list, as a list or keyed by id, gives the
    // devices ChildDevice reads from QJsonDocument's values, and their
    // positions.
    void readsFamilyDevices_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("list") << QByteArray("{\"devices\": [") + fullDevice + ", {\"id\": \"d2\"}]}";
        QTest::newRow("keyed by id") << QByteArray("{\"devices\": {\"d2\": {}, \"d1\": ") + fullDevice + "}}";
    }
    void readsFamilyDevices()
    {
        QFETCH(QByteArray, json);
        const std::optional<FlatJson> flat = FlatJson::read(json);
        QVERIFY(flat);
        FamilyState state;
        state.removedDeviceIds.insert(QStringLiteral("gone"));
        readFamilyDevices(state, flat->root().toObject());
        QCOMPARE(state.devices.size(), 2);
        const ChildDevice &d1 = state.devices.at(state.devices.at(0).id == QLatin1StringView("d1") ? 0 : 1);
        QVERIFY(d1 == ChildDevice::fromJson(QStringLiteral("d1"), QJsonDocument::fromJson(fullDevice).object()));
        QCOMPARE(state.deviceLocations.size(), 1);
        QCOMPARE(state.deviceLocations.value(QStringLiteral("d1")).longitude, 105.8);
    }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
