#pragma once

#include "app/service/app_state_store.h"
#include "app/service/service_client.h"
#include "app/shell/root_application.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QDateTime>
#include <QLabel>

#include <memory>
#include <optional>

// The family-service double over TLS on 127.0.0.1, a client pinned to its
// CA, a store loaded from the seeded family with its realtime socket open,
// and the root window (English) that screens open over.
class DevicesFixture {
public:
    DevicesFixture();
    ~DevicesFixture();
    bool isValid() const { return tls.isValid() && listening && connected; }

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

    FamilyTlsFixture tls;
    std::unique_ptr<FamilyServiceDouble> service;
    std::unique_ptr<ServiceClient> client;
    std::unique_ptr<AppStateStore> store;
    std::unique_ptr<RootApplication> root;

private:
    bool listening = false;
    bool connected = false;
};
