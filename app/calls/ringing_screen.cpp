#include "app/calls/ringing_screen.h"

#include "app/calls/call_timings.h"
#include "app/calls/call_widgets.h"
#include "app/calls/ringtone.h"
#include "app/kit/app_theme.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>

RingingScreen::RingingScreen(SignedInSession &session, QWidget *parent) : Screen(parent), m_session(session)
{
    setStyleRole(this, QStringLiteral("callPage"));
    setAttribute(Qt::WA_StyledBackground);
    startRingtone();
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(callTimings().ringScreenMs);
    connect(&m_timeout, &QTimer::timeout, this, &RingingScreen::closeScreenOnce);
    m_timeout.start();
    connect(this, &Screen::finished, this, [this] {
        m_timeout.stop();
        stopRingtone();
    });
    session.openScreens().add(this, [this] { closeScreenOnce(); });
}

RingingScreen::~RingingScreen()
{
    // The base class still says "finished" on its way out; this part is gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    stopRingtone();
    m_session.openScreens().remove(this);
}

void RingingScreen::closeScreenOnce()
{
    if (m_closing || isFinished())
        return;
    m_closing = true;
    close();
}

bool RingingScreen::claimForAnswer()
{
    if (m_closing || isFinished())
        return false;
    m_closing = true;
    return true;
}

void RingingScreen::addAnswerRow(QVBoxLayout *column, const QString &prefix, bool video, const AnswerLabels &labels,
                                 std::function<void()> decline, std::function<void(bool video)> answer)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(28);
    row->addStretch(1);
    // White icons on the red and green discs.
    const auto add = [&](const QString &name, AppIconName icon, const QString &label, const QString &colour) {
        auto *action = new RoundAction(prefix + name, 72, QStringLiteral("callAction ") + colour, body());
        action->setIcon(icon);
        action->setLabel(label);
        row->addWidget(action);
        return action;
    };
    connect(add(QStringLiteral(".decline"), AppIconName::phone, labels.decline, QStringLiteral("red")),
            &RoundAction::clicked, this, std::move(decline));
    if (video)
        connect(add(QStringLiteral(".answerVideo"), AppIconName::videocam, labels.answerVideo, QStringLiteral("green")),
                &RoundAction::clicked, this, [answer] { answer(true); });
    connect(add(QStringLiteral(".answer"), AppIconName::phone, labels.answer, QStringLiteral("green")),
            &RoundAction::clicked, this, [answer] { answer(false); });
    row->addStretch(1);
    column->addLayout(row);
}
