#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

// Small pieces that screens of every feature place.

// A section title: small title style, bold; 20 above, 8 below, 4 aside.
class SectionHeader : public QLabel
{
    Q_OBJECT
public:
    explicit SectionHeader(const QString &title, QWidget *parent = nullptr);
};

// A rounded square with a person's first letter on one of five colours.
class LetterAvatar : public QWidget
{
    Q_OBJECT
public:
    LetterAvatar(const QString &name, int size, QWidget *parent = nullptr);

    // "?" for an empty name, else the first grapheme in upper case.
    static QString letterOf(const QString &name);
    // Palette index: the first UTF-16 unit modulo 5; 0 for an empty name.
    static int colorIndexOf(const QString &name);
    static QColor paletteColor(int index);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
};

// A failure message with a retry button, centred.
class RetryMessage : public QWidget
{
    Q_OBJECT
public:
    RetryMessage(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};

// Sheet content, with the language button at the top end when asked.
class SheetFrame : public QWidget
{
    Q_OBJECT
public:
    SheetFrame(QWidget *content, bool showLanguageButton, QWidget *parent = nullptr);
};

// A card with a title above a body text.
QFrame *infoCard(const QString &title, const QString &body, QWidget *parent = nullptr);

// A flat chip with the copy icon and the value; a press copies the value
// and shows `copiedText` + ": " + value for 4 seconds.
QToolButton *copyValueChip(const QString &value, const QString &copiedText, QWidget *parent = nullptr);

// A text button that runs an asynchronous action; while it runs a small
// progress indicator stands in its place. A failure clears the busy state
// and passes on to the caller's handler.
class BusyActionButton : public QWidget
{
    Q_OBJECT
public:
    BusyActionButton(const QString &label, std::function<QCoro::Task<void>()> action, QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void failed(const QString &message);

private:
    QCoro::Task<void> run();
    void setBusy(bool busy);

    std::function<QCoro::Task<void>()> m_action;
    QPushButton *m_button = nullptr;
    QWidget *m_indicator = nullptr;
    bool m_busy = false;
};
