/*
 * Builds a list row from child labels inside a button, so that the whole row is one click target.
 * The content is fixed in the constructor from the title, the subtitle and the Look. The size
 * functions hand over to the layout, so the height follows the wrapped texts at the width given.
 */
#include "app/kit/choice_row.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ChoiceRow::ChoiceRow(const QString &title, const QString &subtitle, const Look &look, QWidget *parent)
    : QAbstractButton(parent)
{
    const AppTheme &theme = currentTheme();
    setProperty("kind", "choiceRow");
    // Must come before setChecked(), which a button that is not checkable ignores; without a mark
    // the selected flag therefore leaves the row unchecked.
    setCheckable(look.showMark);
    setChecked(look.selected);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    // Its height follows the width (wrapped title and subtitle); a fixed
    // vertical policy would cap it at the one-line height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 10, 20, 10);
    layout->setSpacing(16);
    if (!look.leading.isNull()) {
        auto *icon = new QLabel(this);
        // The size is in logical pixels; the ratio asks for a sharper image, up to 48 x 48 pixels
        // at a ratio of 2.
        icon->setPixmap(look.leading.pixmap(QSize(24, 24), devicePixelRatioF()));
        layout->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new WrappedLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("rowTitle"));
    titleLabel->setFont(appFont(look.titleStyle, theme.body));
    titleLabel->setAlignment(leadingTextAlignment());
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = new WrappedLabel(subtitle, this);
        subtitleLabel->setObjectName(QStringLiteral("rowSubtitle"));
        subtitleLabel->setProperty("kind", "secondary");
        subtitleLabel->setFont(theme.small);
        subtitleLabel->setAlignment(leadingTextAlignment());
        texts->addWidget(subtitleLabel);
    }
    // The stretch gives spare width to the texts, which keeps the mark at the far edge.
    layout->addLayout(texts, 1);
    if (look.showMark) {
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("rowMark"));
        const QIcon markIcon = look.selected ? appIcon(AppIconName::check, theme.accent)
                                             : appIcon(AppIconName::circle, theme.outline);
        mark->setPixmap(markIcon.pixmap(QSize(24, 24), devicePixelRatioF()));
        layout->addWidget(mark);
    }
    // Runs last so that it finds the labels added above. Mouse events pass through them to the
    // button, so a press on the text or an icon counts as a press on the row.
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ChoiceRow::sizeHint() const
{
    return layout()->sizeHint();
}

int ChoiceRow::heightForWidth(int width) const
{
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}
