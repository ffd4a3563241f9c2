#include "app/live/file_browser_registration.h"

#include "app/kit/access_rules.h"
#include "app/kit/device_card_actions.h"
#include "app/live/file_browser_screen.h"
#include "app/live/live_destinations.h"
#include "app/live/remote_view_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

namespace {
// Among the card's own actions: after the remote view (9), before power off (11).
constexpr int kFilesCardOrder = 10;
} // namespace

void registerFileBrowser(std::function<webrtc::MediaEngine &()> engine)
{
    setDeviceCardAction(QStringLiteral("files"), kFilesCardOrder,
                        [engine](SignedInSession &session, const ChildDevice &device) -> std::optional<DeviceCardAction> {
                            if (!device.status.features.contains(QStringLiteral("files")) ||
                                !hasFeatureAccess(session.store(), device, QStringLiteral("remote")))
                                return std::nullopt;
                            SignedInSession *state = &session;
                            const QString id = device.id;
                            return DeviceCardAction{QStringLiteral("statusCard.files"), QStringLiteral("📁"),
                                                    remoteViewText(QStringLiteral("f.action")), [state, id, engine](QWidget *context) {
                                                        const ChildDevice *current = state->store().state().device(id);
                                                        if (current && context)
                                                            openFullPage(new FilesScreen(*state, engine(), *current), context);
                                                    }};
                        });
}
