#include "app/service/alert_kind.h"
#include "app/service/call_phase.h"
#include "app/service/cam_phase.h"
#include "app/service/device_command_type.h"
#include "app/service/device_platform.h"
#include "app/service/files_phase.h"
#include "app/service/fs_sort.h"
#include "app/service/group_call_phase.h"
#include "app/service/member_role.h"
#include "app/service/pin_check.h"
#include "app/service/rc_phase.h"
#include "app/service/ring_mode.h"
#include "app/service/schedule_action.h"
#include "app/service/talk_phase.h"
#include "app/service/transfer_dir.h"
#include "app/service/transfer_state.h"
#include "app/service/update_check.h"
#include "app/service/web_filter_level.h"

#include <QJsonValue>
#include <QTest>

namespace {

// Every value's text form is "<type>.<name>", every name reads back to its
// value, and names are unique.
template <NamedEnum E>
void checkNamesRoundTrip()
{
    const QString type = QLatin1StringView(EnumNames<E>::typeName);
    QStringList seen;
    for (E value : enumValues<E>()) {
        const QString name = enumName(value);
        QVERIFY2(!name.isEmpty(), qPrintable(type));
        QVERIFY2(!seen.contains(name), qPrintable(type + QLatin1Char('.') + name));
        seen.append(name);
        QCOMPARE(toString(value), type + QLatin1Char('.') + name);
        QVERIFY(enumFromName<E>(name) == value);
    }
    QVERIFY(!enumFromName<E>(u"noSuchValue").has_value());
}

template <NamedEnum E>
QStringList names()
{
    QStringList out;
    for (E value : enumValues<E>())
        out.append(enumName(value));
    return out;
}

} // namespace

class TestEnums : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesRoundTripForEveryEnumeration()
    {
        checkNamesRoundTrip<DevicePlatform>();
        checkNamesRoundTrip<DeviceCommandType>();
        checkNamesRoundTrip<WebFilterLevel>();
        checkNamesRoundTrip<ScheduleAction>();
        checkNamesRoundTrip<MemberRole>();
        checkNamesRoundTrip<AlertKind>();
        checkNamesRoundTrip<CallPhase>();
        checkNamesRoundTrip<GroupCallPhase>();
        checkNamesRoundTrip<RingMode>();
        checkNamesRoundTrip<RcPhase>();
        checkNamesRoundTrip<CamPhase>();
        checkNamesRoundTrip<TalkPhase>();
        checkNamesRoundTrip<FilesPhase>();
        checkNamesRoundTrip<TransferDir>();
        checkNamesRoundTrip<TransferState>();
        checkNamesRoundTrip<FsSort>();
        checkNamesRoundTrip<UpdateCheck>();
        checkNamesRoundTrip<PinCheck>();
    }

    // The reader searches in declaration order; these orders are part of
    // the wire contract and of what screens derive from them.
    void declarationOrder()
    {
        QCOMPARE(names<DevicePlatform>(), QStringList({"windows", "android", "ios", "macos", "samsungTv"}));
        QCOMPARE(names<DeviceCommandType>(), QStringList({"shutdown", "restart", "signOut", "closeApp", "powerOn"}));
        QCOMPARE(names<WebFilterLevel>(), QStringList({"light", "moderate", "strict", "custom"}));
        QCOMPARE(names<ScheduleAction>(), QStringList({"lock", "noInternet", "noGames"}));
        QCOMPARE(names<MemberRole>(), QStringList({"owner", "full", "view"}));
        QCOMPARE(names<RcPhase>(), QStringList({"starting", "waiting", "connected", "ended", "failed"}));
        QCOMPARE(names<FsSort>(), QStringList({"name", "newest", "largest"}));
    }

    void textFormExamples()
    {
        QCOMPARE(toString(DevicePlatform::samsungTv), QStringLiteral("DevicePlatform.samsungTv"));
        QCOMPARE(toString(UpdateCheck::upToDate), QStringLiteral("UpdateCheck.upToDate"));
        QCOMPARE(toString(TransferState::cancelled), QStringLiteral("TransferState.cancelled"));
    }

    void wireValuesFallBack_data()
    {
        QTest::addColumn<QJsonValue>("wire");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("action");
        QTest::newRow("exact names") << QJsonValue("ios") << "ios" << "signOut" << "moderate" << "lock";
        QTest::newRow("case differs") << QJsonValue("Windows") << "windows" << "signOut" << "moderate" << "lock";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "windows" << "signOut" << "moderate" << "lock";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "windows" << "signOut" << "moderate"
                                 << "lock";
        QTest::newRow("number") << QJsonValue(1) << "windows" << "signOut" << "moderate" << "lock";
        QTest::newRow("unknown text") << QJsonValue("linux") << "windows" << "signOut" << "moderate" << "lock";
        QTest::newRow("names of other enumerations")
            << QJsonValue("strict") << "windows" << "signOut" << "strict" << "lock";
        QTest::newRow("noGames") << QJsonValue("noGames") << "windows" << "signOut" << "moderate" << "noGames";
        QTest::newRow("powerOn") << QJsonValue("powerOn") << "windows" << "powerOn" << "moderate" << "lock";
    }
    void wireValuesFallBack()
    {
        QFETCH(QJsonValue, wire);
        QFETCH(QString, platform);
        QFETCH(QString, command);
        QFETCH(QString, level);
        QFETCH(QString, action);
        QCOMPARE(QString(enumName(enumByName(wire, defaultDevicePlatform))), platform);
        QCOMPARE(QString(enumName(enumByName(wire, defaultDeviceCommandType))), command);
        QCOMPARE(QString(enumName(enumByName(wire, defaultWebFilterLevel))), level);
        QCOMPARE(QString(enumName(enumByName(wire, defaultScheduleAction))), action);
    }

    void accessLevelIsViewOnlyForView()
    {
        QVERIFY(accessLevelFromJson(QJsonValue("view")) == MemberRole::view);
        QVERIFY(accessLevelFromJson(QJsonValue("owner")) == MemberRole::full);
        QVERIFY(accessLevelFromJson(QJsonValue("View")) == MemberRole::full);
        QVERIFY(accessLevelFromJson(QJsonValue(QJsonValue::Undefined)) == MemberRole::full);
    }
};

QTEST_GUILESS_MAIN(TestEnums)
#include "tst_enums.moc"
