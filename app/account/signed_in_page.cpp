#include "app/account/signed_in_page.h"

#include "app/account/account_deletion_screen.h"
#include "app/kit/app_logo.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SignedInPage::SignedInPage(SignedInSession &session, QString email, std::function<void()> signOut, QWidget *parent)
    : Screen(parent)
    , m_session(session)
    , m_store(session.store())
    , m_email(std::move(email))
    , m_signOut(std::move(signOut))
{
    setObjectName(QStringLiteral("signedInPage"));
    // It shows only the family load's state.
    connect(&m_store, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        if (what.family)
            refresh();
    });
}

void SignedInPage::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(body());
    layout->setSpacing(14);
    layout->addStretch(1);
    layout->addWidget(appLogo(72, body()), 0, Qt::AlignHCenter);
    auto *name = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), body());
    name->setFont(theme.heading2);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    auto *email = new QLabel(m_email, body());
    email->setObjectName(QStringLiteral("signedInEmail"));
    layout->addWidget(email, 0, Qt::AlignHCenter);
    m_busy = new QProgressBar(body());
    m_busy->setObjectName(QStringLiteral("loadingIndicator"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(160, 4);
    layout->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_error = new QLabel(body());
    m_error->setObjectName(QStringLiteral("familyLoadError"));
    setStyleRole(m_error, QStringLiteral("error"));
    layout->addWidget(m_error, 0, Qt::AlignHCenter);
    auto *signOut = new QPushButton(currentCatalogue().accountSignOut(), body());
    signOut->setObjectName(QStringLiteral("signOutButton"));
    signOut->setMinimumHeight(44);
    connect(signOut, &QPushButton::clicked, this, [this] {
        if (m_signOut)
            m_signOut();
    });
    layout->addWidget(signOut, 0, Qt::AlignHCenter);
    auto *remove = new QPushButton(currentCatalogue().accountDelete(), body());
    remove->setObjectName(QStringLiteral("deleteAccountEntry"));
    remove->setFlat(true);
    connect(remove, &QPushButton::clicked, this, [this] {
        openAdaptiveScreen(new AccountDeletionScreen(m_session.api().account, m_store.state().role == MemberRole::owner), this);
    });
    layout->addWidget(remove, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void SignedInPage::apply()
{
    const FamilyState &state = m_store.state();
    m_busy->setVisible(state.loading);
    m_error->setVisible(!state.loading && state.loadError.has_value());
    m_error->setText(state.loadError.value_or(QString()));
}
