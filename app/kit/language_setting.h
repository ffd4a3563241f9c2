#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The application's one language choice: a lower-case language code, or
// none to follow the system. Created at first use, lives for the process.
class LanguageSetting : public QObject
{
    Q_OBJECT
public:
    static LanguageSetting &instance();

    std::optional<QString> choice() const { return m_choice; }
    // Assigns without telling anyone; notify() tells the listeners.
    void setChoice(std::optional<QString> choice) { m_choice = std::move(choice); }
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    LanguageSetting() = default;
    std::optional<QString> m_choice;
};
