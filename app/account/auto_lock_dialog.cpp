/*
 * Lets the user pick after how many idle minutes the app locks. setupContent builds one row for
 * each entry of choices(), and a click closes the dialog with that row's minutes, while Cancel
 * closes it without a value.
 */
#include "app/account/auto_lock_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/choice_row.h"
#include "app/kit/dialog_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

const QList<int> &AutoLockDialog::choices()
{
    static const QList<int> minutes{0, 1, 3, 5, 10, 15, 30};
    return minutes;
}

// Zero means no idle lock and has its own wording; 5, say, goes through lockAfterMinutes(5).
QString autoLockMinutesText(int minutes)
{
    return minutes == 0 ? currentTexts().appLockNotWhenIdle() : currentTexts().lockAfterMinutes(minutes);
}

AutoLockDialog::AutoLockDialog(int currentMinutes, QWidget *parent)
    : Screen(parent)
    , m_current(currentMinutes)
{
    setObjectName(QStringLiteral("autoLockDialog"));
}

void AutoLockDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    QVBoxLayout *column = buildDialogLayout(body(), texts.appLockWhenIdle(), {cancel});
    column->setSpacing(0);
    for (const int minutes : choices()) {
        ChoiceRow::Look look;
        look.showMark = true;
        // A current value outside the list, such as 7, leaves all rows unmarked.
        look.selected = minutes == m_current;
        auto *row = new ChoiceRow(autoLockMinutesText(minutes), QString(), look, body());
        row->setObjectName(QStringLiteral("autoLock%1").arg(minutes));
        connect(row, &QAbstractButton::clicked, this, [this, minutes] { close(minutes); });
        column->addWidget(row);
    }
}
