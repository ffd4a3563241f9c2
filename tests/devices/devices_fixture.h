#pragma once

#include "app/account/app_update_controller.h"
#include "app/kit/root_application.h"
#include "tests/service/realtime_fixture.h"

#include <QLabel>

#include <memory>

// The family-service double over TLS on 127.0.0.1 with a store loaded from
// the seeded family (its realtime socket open, timers at their real
// length) and the root window (English) that screens open over.
class DevicesFixture : public RealtimeFixture {
public:
    DevicesFixture();
    ~DevicesFixture();
    bool isValid() const { return RealtimeFixture::isValid() && connected; }

    // The self-update reading the manifest the double's download site
    // serves at `manifestUrl`, trusted through the double's CA, with 1.0.0
    // installed and no process to end.
    AppUpdateController::Options updateOptions(const QString &manifestUrl) const;

    // The window as a parent sees it now, saved as <name>.png in the
    // screenshot folder (TLM_SCREENSHOT_DIR, else a temporary one); fails
    // the test when the picture shows nothing.
    void shoot(const QString &name) const;
    // Whether screenshots were asked for to be looked at (TLM_SCREENSHOT_DIR).
    static bool shooting() { return !qEnvironmentVariableIsEmpty("TLM_SCREENSHOT_DIR"); }

    // The text of the snack bar shown now, or empty.
    QString snackText() const;

    // The shown widget of that name (a closed screen may linger hidden
    // until it is deleted), else none.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        const auto all = root->findChildren<T *>(name);
        for (T *w : all) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    std::unique_ptr<SignedInSession> session;
    FamilyStore *store = nullptr;
    std::unique_ptr<RootApplication> root;

private:
    bool connected = false;
};
