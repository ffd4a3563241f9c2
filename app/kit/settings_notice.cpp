/*
 * Queues one long snack bar per run when settings cannot be saved.
 */
#include "app/kit/settings_notice.h"

#include "app/kit/snack_bar.h"
#include "app/l10n/current_catalogue.h"
#include "platform/files/private_files.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kNoticeMsec = 8000;

} // namespace

void tellOnceIfSettingsCannotBeSaved(QWidget *root)
{
    static bool told = false;
    if (told || !root || !settingsCannotBeSaved())
        return;
    // Set only once a notice is really due, so an earlier call without a root does not use up the
    // one showing.
    told = true;
    // After the caller has put the root into its window.
    QTimer::singleShot(0, root, [root = QPointer<QWidget>(root)] {
        showSnackBar(root, currentTexts().settingsCannotBeSaved(), kNoticeMsec);
    });
}
