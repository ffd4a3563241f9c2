#pragma once

#include <QString>
#include <stdexcept>

// Raised by lookupCatalogue for a language the catalogue does not have.
class UnsupportedLocaleError : public std::runtime_error {
public:
    explicit UnsupportedLocaleError(const QString &localeText)
        : std::runtime_error(messageFor(localeText).toStdString()), m_localeText(localeText)
    {
    }

    // The locale as language, script and country codes joined by "_".
    const QString &localeText() const { return m_localeText; }
    QString message() const { return QString::fromStdString(what()); }

    static QString messageFor(const QString &localeText)
    {
        return QStringLiteral("S.delegate failed to load unsupported locale \"%1\". This is likely an issue with the "
                              "localizations generation tool. Please report it with a small sample app and the "
                              "configuration of the catalogue generator (app/l10n/texts).")
            .arg(localeText);
    }

private:
    QString m_localeText;
};
