#include "app/devices/ios_limits_card.h"

#include "app/devices/device_widgets.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QHash<QString, QString> &englishTexts()
{
    static const QHash<QString, QString> texts{
        {QStringLiteral("title"), QStringLiteral("On iPhone/iPad: what Apple allows")},
        {QStringLiteral("sub"), QStringLiteral("Tap to see what to do on your child's device")},
        {QStringLiteral("setup"), QStringLiteral("Do this once on the child's device")},
        {QStringLiteral("setup1"),
         QStringLiteral("Open Tarnevolt Lumenfold on the child's device and tap \"Allow\". If the iPhone asks for an Apple "
                        "Account, enter the PARENT's Apple Account and password (the Family Sharing organizer), not the child's.")},
        {QStringLiteral("setup2"),
         QStringLiteral("If the iPhone says it is not a child account, choose \"Use this iPhone\" (Face ID / device passcode), "
                        "then do the 5 Screen Time passcode steps (see \"How to fix\" on the red card).")},
        {QStringLiteral("setup3"),
         QStringLiteral("In the app on the child's device, tap \"For parents: choose apps\" and pick the apps to count, games "
                        "and blocked apps. Apple only allows choosing apps on the child's device.")},
        {QStringLiteral("setup4"),
         QStringLiteral("Location: Settings › Tarnevolt Lumenfold › Location › choose \"Always\" and turn on \"Precise Location\".")},
        {QStringLiteral("setup5"),
         QStringLiteral("Don't swipe the app away on the child's device. If it is closed, your changes arrive when the child "
                        "opens it again.")},
        {QStringLiteral("works"), QStringLiteral("Works")},
        {QStringLiteral("works1"),
         QStringLiteral("Lock now, bedtimes, daily limit, extra time (for the apps you chose on the child's device).")},
        {QStringLiteral("works2"), QStringLiteral("Web filter in Safari: blocks adult sites and sites on your block list.")},
        {QStringLiteral("works3"), QStringLiteral("Prevent app deletion, location on a map.")},
        {QStringLiteral("no"), QStringLiteral("Apple doesn't allow any app to")},
        {QStringLiteral("no1"),
         QStringLiteral("Show app or web history remotely. See it in Settings › Screen Time on the child's device, or on your "
                        "iPhone if the child is in your Family Sharing group.")},
        {QStringLiteral("no2"), QStringLiteral("Remote control, screen viewing, screenshots or camera.")},
        {QStringLiteral("no3"), QStringLiteral("Block apps from a list in the parent app: choose them on the child's device.")},
        {QStringLiteral("no4"),
         QStringLiteral("Guarantee instant delivery: usually seconds, but if the child turns off the app's notifications or is "
                        "offline, changes wait until the app is opened.")},
    };
    return texts;
}

} // namespace

QString iosLimitsText(const QString &key)
{
    return englishTexts().value(key, key);
}

IosLimitsCard::IosLimitsCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("iosLimitsCard"));
    setStyleSheet(QStringLiteral("#iosLimitsCard { background: palette(base); border: 1px solid #D9DEE3; border-radius: 14px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new TappableFrame(this);
    heading->setObjectName(QStringLiteral("iosLimits.heading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(new QLabel(QStringLiteral("ⓘ"), heading), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(iosLimitsText(QStringLiteral("title")), heading);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titles->addWidget(title);
    auto *sub = new QLabel(iosLimitsText(QStringLiteral("sub")), heading);
    sub->setStyleSheet(QStringLiteral("color: #5F6B73;"));
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    column->addWidget(heading);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("iosLimits.body"));
    auto *list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 0, 16, 14);
    auto group = [&](const QString &word, int count, const QString &mark, const QString &colour) {
        auto *label = new QLabel(iosLimitsText(word), m_body);
        label->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 10px; margin-bottom: 4px;"));
        list->addWidget(label);
        for (int i = 1; i <= count; ++i) {
            const QString key = word + QString::number(i);
            auto *line = new QHBoxLayout;
            auto *lead = new QLabel(mark.isEmpty() ? QString::number(i) + QLatin1Char('.') : mark, m_body);
            lead->setFixedWidth(22);
            lead->setStyleSheet(mark.isEmpty() ? QStringLiteral("font-weight: bold; color: #0E6B5C;")
                                               : QStringLiteral("color: %1;").arg(colour));
            line->addWidget(lead, 0, Qt::AlignTop);
            auto *text = new QLabel(iosLimitsText(key), m_body);
            text->setObjectName(QStringLiteral("iosLimits.") + key);
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("color: #5F6B73; font-size: 13.5px;"));
            line->addWidget(text, 1);
            list->addLayout(line);
        }
    };
    group(QStringLiteral("setup"), 5, QString(), QString());
    group(QStringLiteral("works"), 3, QStringLiteral("✔"), QStringLiteral("#1E8C55"));
    group(QStringLiteral("no"), 4, QStringLiteral("✖"), QStringLiteral("#C0392B"));
    column->addWidget(m_body);
    m_body->hide();
    connect(heading, &TappableFrame::tapped, this, [this] { setOpen(!isOpen()); });
}

bool IosLimitsCard::isOpen() const
{
    return !m_body->isHidden();
}

void IosLimitsCard::setOpen(bool open)
{
    m_body->setVisible(open);
}
