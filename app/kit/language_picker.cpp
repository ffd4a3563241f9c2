/*
 * Builds the list of language rows from the choice held in LanguageSetting. A click goes through
 * choose() to chooseLanguage(), which announces the change; that signal schedules a rebuild, so
 * the rows need no code to move the mark between them.
 */
#include "app/kit/language_picker.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"
#include "app/kit/language_choice.h"
#include "app/kit/language_setting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>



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
    const std::optional<QString> saved = LanguageSetting::instance().choice();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);

    ChoiceRow::Look look;
    look.titleStyle = TextStyle::choiceTitleLarge;
    look.showMark = true;
    look.selected = !saved;
    look.leading = appIcon(AppIconName::followSystem, theme.strongText);
    // The subtitle names the language the system leads to. With a saved choice
    // currentLanguageName() would name that choice instead, so the subtitle stays empty.
    auto *system = new ChoiceRow(currentTexts().homeUseDeviceLanguage(), saved ? QString() : currentLanguageName(),
                                 look, body());
    system->setObjectName(QStringLiteral("languageRow_system"));
    connect(system, &ChoiceRow::clicked, this, [this] { choose(QString()); });
    layout->addWidget(system);

    auto *divider = new QFrame(body());
    divider->setProperty("kind", "divider");
    layout->addWidget(divider);

    for (const QString &code : languagePickerOrder()) {
        // The English row would otherwise show "English" twice.
        const QString subtitle = code == u"en" ? QString() : englishLanguageName(code);
        // The same look serves each row, so its selection and icon must be set again here. An
        // empty saved choice equals no code, which leaves the mark on the system row alone.
        look.selected = saved == code;
        look.leading = QIcon();
        auto *row = new ChoiceRow(nativeLanguageName(code), subtitle, look, body());
        row->setObjectName(QStringLiteral("languageRow_") + code);
        connect(row, &ChoiceRow::clicked, this, [this, code] { choose(code); });
        layout->addWidget(row);
    }
    layout->addStretch(1);
}

void LanguagePicker::choose(const QString &code)
{
    // The language is switched before the callback runs, so the callback already finds the new
    // choice in place.
    chooseLanguage(code);
    if (m_onChosen)
        m_onChosen();
}
