#include "tests/devices/devices_fixture.h"

#include "app/shell/language_choice.h"

#include <QStandardPaths>

DevicesFixture::DevicesFixture()
{
    QStandardPaths::setTestModeEnabled(true);
    if (!RealtimeFixture::isValid())
        return;
    chooseLanguage(QStringLiteral("en"));
    root = std::make_unique<RootApplication>();
    root->resize(1000, 760);
    root->show();
    store = makeStore(1.0);
    connected = connectStore(*store);
}

DevicesFixture::~DevicesFixture()
{
    root.reset();
    if (store)
        store->dispose();
    store.reset();
}

QString DevicesFixture::snackText() const
{
    for (QLabel *label : root->window()->findChildren<QLabel *>(QStringLiteral("snackBarText"))) {
        if (label->isVisible())
            return label->text();
    }
    return QString();
}
