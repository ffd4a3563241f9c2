/*
 * Shows the language choices as rows, one for following the device and one per language, with a
 * mark on the saved choice. A click goes through choose, which passes the code to chooseLanguage
 * and then calls the owner's callback. The rows never move the mark themselves: LanguageSetting's
 * changed signal schedules a rebuild, and setupContent reads the saved choice again.
 */
#include "app/shell/language_picker.h"

#include "app/l10n/current_catalogue.h"
#include "app/shell/app_icon.h"
#include "app/shell/app_theme.h"
#include "app/shell/language_choice.h"
#include "app/shell/language_setting.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One choice: optional leading icon, title and subtitle, and the mark.
class LanguageRow : public QAbstractButton
{
public:
    LanguageRow(const QString &title, const QString &subtitle, bool selected, const QIcon &leading,
                QWidget *parent)
        : QAbstractButton(parent)
    {
        const AppTheme &theme = currentTheme();
        setProperty("kind", "choiceRow");
        setCheckable(true);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(24, 10, 20, 10);
        layout->setSpacing(16);
        // Without an icon no label is added, so the texts start right at the left margin.
        if (!leading.isNull()) {
            auto *icon = new QLabel(this);
            // Passing the pixel ratio keeps the 24 by 24 icon sharp on scaled screens.
            icon->setPixmap(leading.pixmap(QSize(24, 24), devicePixelRatioF()));
            layout->addWidget(icon);
        }
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("rowTitle"));
        QFont titleFont = theme.body;
        titleFont.setPixelSize(19);
        titleFont.setWeight(QFont::DemiBold);
        titleLabel->setFont(titleFont);
        titleLabel->setAlignment(leadingTextAlignment());
        texts->addWidget(titleLabel);
        if (!subtitle.isEmpty()) {
            auto *subtitleLabel = new QLabel(subtitle, this);
            subtitleLabel->setObjectName(QStringLiteral("rowSubtitle"));
            subtitleLabel->setProperty("kind", "secondary");
            subtitleLabel->setFont(theme.small);
            subtitleLabel->setAlignment(leadingTextAlignment());
            texts->addWidget(subtitleLabel);
        }
        layout->addLayout(texts, 1);
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("rowMark"));
        const QIcon markIcon = selected ? appIcon(AppIconName::check, theme.accent)
                                        : appIcon(AppIconName::circle, theme.outline);
        mark->setPixmap(markIcon.pixmap(QSize(24, 24), devicePixelRatioF()));
        layout->addWidget(mark);
        // Must come after the last label is made. The labels are all children of the row, even
        // those placed in the inner layout, so this finds each one and clicks land on the row.
        for (QLabel *label : findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves this pure virtual, so the row needs an override; the child labels
    // draw its content.
    void paintEvent(QPaintEvent *) override {}
    // The mark shows the saved choice; a click alone does not move it.
    void nextCheckState() override {}
};

} // namespace

LanguagePicker::LanguagePicker(std::function<void()> onChosen, QWidget *parent)
    : Component(parent)
    , m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("languagePicker"));
    connect(&LanguageSetting::instance(), &LanguageSetting::changed, this, &Component::scheduleRebuild);
}

void LanguagePicker::setupContent()
{
    const AppTheme &theme = currentTheme();
    // No value means the device's language is followed: the first row is then marked and names the
    // current language, and no language row equals the empty optional.
    const std::optional<QString> saved = LanguageSetting::instance().choice();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);

    auto *system = new LanguageRow(currentTexts().homeUseDeviceLanguage(), saved ? QString() : currentLanguageName(),
                                   !saved, appIcon(AppIconName::followSystem, theme.strongText), body());
    system->setObjectName(QStringLiteral("languageRow_system"));
    // An empty code stands for following the device's language.
    connect(system, &QAbstractButton::clicked, this, [this] { choose(QString()); });
    layout->addWidget(system);

    auto *divider = new QFrame(body());
    divider->setProperty("kind", "divider");
    layout->addWidget(divider);

    for (const QString &code : languagePickerOrder()) {
        const QString subtitle = code == u"en" ? QString() : englishLanguageName(code);
        auto *row = new LanguageRow(nativeLanguageName(code), subtitle, saved == code, QIcon(), body());
        row->setObjectName(QStringLiteral("languageRow_") + code);
        // The code is captured by value, because the loop's reference is gone by the time of a
        // click.
        connect(row, &QAbstractButton::clicked, this, [this, code] { choose(code); });
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

void LanguagePicker::choose(const QString &code)
{
    // Also runs for a click on the row already marked, so the callback follows every click. It may
    // be empty, and calling an empty std::function throws, hence the test.
    chooseLanguage(code);
    if (m_onChosen)
        m_onChosen();
}
