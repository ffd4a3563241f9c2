#include "app/devices/ring_device.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/child_device.h"
#include "app/service/api/device_api.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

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

bool supportsRing(const ChildDevice &device)
{
    return (device.platform == DevicePlatform::android || device.platform == DevicePlatform::ios)
        && device.status.features.contains(QStringLiteral("ring"));
}

QCoro::Task<bool> ringDevice(const DeviceApi &devices, QString deviceId)
{
    const bool online = co_await devices.ring(deviceId);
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
