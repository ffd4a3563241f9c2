#include "app/devices/ring_device.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/child_device.h"
#include "app/service/service_client.h"
#include "app/shell/dialog_layout.h"
#include "app/shell/navigation_kit.h"
#include "app/shell/screen.h"

#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Table = QHash<QString, QString>;

const QHash<QString, Table> &ringTable()
{
    static const QHash<QString, Table> table{
        {QStringLiteral("en"),
         {{QStringLiteral("action"), QStringLiteral("Find phone")},
          {QStringLiteral("title"), QStringLiteral("Make the device ring?")},
          {QStringLiteral("bodyAndroid"),
           QStringLiteral("Your child's device will ring at full alarm volume for about 1 minute, even in silent mode. "
                          "Tap the notification on the device to stop it.")},
          {QStringLiteral("bodyIos"),
           QStringLiteral("Your child's iPhone/iPad will ring for about 30 seconds. In silent mode it only vibrates "
                          "(Apple doesn't let apps ring in silent mode). To ring even in silent mode, use Apple's Find My app.")},
          {QStringLiteral("ring"), QStringLiteral("Ring")},
          {QStringLiteral("sent"), QStringLiteral("Sent. Your child's device is ringing.")},
          {QStringLiteral("sentOffline"),
           QStringLiteral("Sent. The device will ring when it receives it (if it's offline, when it's back online).")},
          {QStringLiteral("fail"), QStringLiteral("Couldn't send. Check your connection and try again.")}}},
        {QStringLiteral("vi"),
         {{QStringLiteral("action"), QStringLiteral("Tìm điện thoại")},
          {QStringLiteral("title"), QStringLiteral("Cho máy kêu chuông?")},
          {QStringLiteral("bodyAndroid"),
           QStringLiteral("Máy của con sẽ kêu chuông báo thức to nhất khoảng 1 phút, kể cả khi đang để im lặng. "
                          "Chạm vào thông báo trên máy con để tắt.")},
          {QStringLiteral("bodyIos"),
           QStringLiteral("iPhone/iPad của con sẽ kêu chuông khoảng 30 giây. Máy đang gạt im lặng thì chỉ rung "
                          "(Apple không cho app kêu khi im lặng). Muốn kêu cả khi im lặng: dùng app Tìm (Find My) của Apple.")},
          {QStringLiteral("ring"), QStringLiteral("Kêu chuông")},
          {QStringLiteral("sent"), QStringLiteral("Đã gửi. Máy của con đang kêu chuông.")},
          {QStringLiteral("sentOffline"),
           QStringLiteral("Đã gửi. Máy của con sẽ kêu khi nhận được (máy đang tắt mạng thì chờ có mạng).")},
          {QStringLiteral("fail"), QStringLiteral("Chưa gửi được. Kiểm tra mạng rồi thử lại.")}}},
    };
    return table;
}

class RingDialog : public Screen {
public:
    explicit RingDialog(bool ios) : m_ios(ios)
    {
        setObjectName(QStringLiteral("ringDialog"));
        setPresentation(Presentation::dialog);
    }

protected:
    void setupContent() override
    {
        QPushButton *cancel = textButton(currentCatalogue().commonCancel(), QStringLiteral("cancelButton"), body());
        QPushButton *ring = filledButton(ringText(QStringLiteral("ring")), QStringLiteral("confirmButton"), body());
        connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
        connect(ring, &QPushButton::clicked, this, [this] { close(true); });
        QVBoxLayout *column = buildDialogLayout(body(), ringText(QStringLiteral("title")), {cancel, ring});
        auto *text = new QLabel(ringText(m_ios ? QStringLiteral("bodyIos") : QStringLiteral("bodyAndroid")), body());
        text->setWordWrap(true);
        column->addWidget(text);
    }

private:
    bool m_ios;
};

} // namespace

QString ringText(const QString &key)
{
    const auto &table = ringTable();
    const auto language = table.constFind(appLanguageCode());
    if (language != table.cend() && language->contains(key))
        return language->value(key);
    return table.value(QStringLiteral("en")).value(key, key);
}

bool supportsRing(const ChildDevice &device)
{
    return (device.platform == DevicePlatform::android || device.platform == DevicePlatform::ios)
        && device.status.features.contains(QStringLiteral("ring"));
}

QCoro::Task<bool> ringDevice(const ServiceClient &client, QString deviceId)
{
    const QString path = QStringLiteral("/v1/devices/") + deviceId + QStringLiteral("/ring");
    const std::optional<QJsonValue> reply = co_await client.serviceCall(QStringLiteral("POST"), path, std::nullopt);
    const bool online = reply && reply->toObject().value(QLatin1String("online")).toBool(false);
    co_return online;
}

QCoro::Task<bool> confirmRing(QPointer<QWidget> context, bool ios)
{
    if (!context)
        co_return false;
    const bool yes = resultIsTrue(co_await showAppDialog(context, new RingDialog(ios)));
    co_return yes && context;
}

QString ringOutcomeText(bool sent, bool online, bool ios)
{
    if (!sent)
        return ringText(QStringLiteral("fail"));
    return ringText(online || ios ? QStringLiteral("sent") : QStringLiteral("sentOffline"));
}
