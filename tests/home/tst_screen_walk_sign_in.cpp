// The sign-in screen in the screen walk: the app's root with the sign-in
// gate as its first page, against the identity emulator, showing the error
// line a parent meets (a wrong password while signing in, a password too
// short while creating an account) at the walk's widths, in English and the
// walk's languages, light at every width and dark where layouts change.
// Every finding fails; the table is printed either way.
#include "app/account/default_identity_client.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/kit/language_choice.h"
#include "app/kit/root_application.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/walk/screen_walk.h"
#include "tests/support/walk/walk_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace tlmtest;

namespace {

const QString kPassword = QStringLiteral("correct horse 42");
constexpr int kOpenMs = TLM_CONDITION_WAIT_MS;

// An error state of the sign-in screen and how to bring it up.
struct ErrorState {
    QString name;
    bool createAccount = false;
    QString password;  // typed with the state's address
};

} // namespace

class TestScreenWalkSignIn : public QObject {
    Q_OBJECT

private:
    SignInFixture fixture;
    QString knownEmail;
    std::unique_ptr<RestIdentityClient> identity;
    std::unique_ptr<RootApplication> root;
    std::unique_ptr<WalkTexts> texts;
    QList<WalkVisit> visits;

    SignInScreen *screen() const
    {
        for (SignInScreen *s : root->findChildren<SignInScreen *>()) {
            if (s->isVisible())
                return s;
        }
        return nullptr;
    }

    // The state's error line on the screen, submitted in the app's language
    // now; false when it did not come.
    bool showError(const ErrorState &state)
    {
        SignInScreen *s = screen();
        if (!s)
            return false;
        if (s->isCreatingAccount() != state.createAccount) {
            auto *mode = s->findChild<QPushButton *>(QStringLiteral("signInModeSwitch"));
            if (!mode)
                return false;
            mode->click();
            if (!QTest::qWaitFor([&] { return s->isCreatingAccount() == state.createAccount; }, kOpenMs))
                return false;
        }
        submitSignIn(s, state.createAccount ? SignInFixture::uniqueEmail(QStringLiteral("walk")) : knownEmail, state.password);
        return QTest::qWaitFor([&] {
            auto *error = s->findChild<QLabel *>(QStringLiteral("signInError"));
            return !s->isBusy() && error && error->isVisible() && !error->text().isEmpty();
        }, kOpenMs);
    }

    void visit(const ErrorState &state, int width, const QString &language, const QString &theme)
    {
        WalkVisit v{QStringLiteral("signIn: ") + state.name, width, language, theme, {}, false};
        root->resize(width, 900);
        if (root->width() != width) {
            v.skipped = true;
            visits.append(v);
            return;
        }
        if (!showError(state)) {
            v.findings.append({QStringLiteral("not opened"), v.destination, {}});
            visits.append(v);
            return;
        }
        SignInScreen *s = screen();
        settleLayout(s);
        // Inspected as painted: a grab runs the layouts a paint would run.
        root->grab();
        settleLayout(s);
        v.findings = texts->inspect(v.destination + QLatin1Char('@') + QString::number(width), s, language, theme);
        visits.append(v);
        QString shot = QStringLiteral("%1-%2-%3-%4").arg(v.destination).arg(width).arg(language, theme);
        shot.replace(QStringLiteral(": "), QStringLiteral("-")).replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(saveScreenshot(root.get(), shot));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(fixture.start(&error), qPrintable(error));
        knownEmail = SignInFixture::uniqueEmail(QStringLiteral("known"));
        QVERIFY(fixture.createAccount(knownEmail, kPassword));
        identity = std::make_unique<RestIdentityClient>(fixture.options(QStringLiteral("screenWalk")));
        setDefaultIdentityClient(identity.get());
        chooseLanguage(QStringLiteral("en"));
        root = std::make_unique<RootApplication>([this] { return new SignInGate(*identity); });
        root->resize(1400, 900);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        QVERIFY(QTest::qWaitFor([&] { return screen() != nullptr; }, kOpenMs));
        texts = std::make_unique<WalkTexts>(QStringLiteral(TLM_L10N_TEXTS));
        // The address the parent typed is theirs.
        texts->allow(knownEmail);
    }

    void cleanupTestCase()
    {
        root.reset();
        setDefaultIdentityClient(nullptr);
        identity.reset();
        fixture.stop();
    }

    void walk()
    {
        const ErrorState states[] = {{QStringLiteral("wrong password"), false, QStringLiteral("not the password")},
                                     {QStringLiteral("password too short"), true, QStringLiteral("123")}};
        QStringList languages{QStringLiteral("en")};
        languages += kWalkLanguages;
        for (const QString &language : languages) {
            chooseLanguage(language);
            for (const ErrorState &state : states) {
                for (int width : kWalkWidths)
                    visit(state, width, language, QStringLiteral("light"));
            }
        }
        root->setBrightnessOverride(Brightness::dark);
        for (const QString &language : languages) {
            chooseLanguage(language);
            for (const ErrorState &state : states) {
                for (int width : kWalkDarkWidths)
                    visit(state, width, language, QStringLiteral("dark"));
            }
        }
        root->setBrightnessOverride(std::nullopt);
        chooseLanguage(QStringLiteral("en"));

        std::printf("%s\n", qPrintable(walkTable(visits)));
        int findings = 0;
        for (const WalkVisit &v : visits)
            findings += int(v.findings.size());
        QVERIFY2(findings == 0, qPrintable(QStringLiteral("%1 findings, see the table").arg(findings)));
    }
};

QTEST_MAIN(TestScreenWalkSignIn)
#include "tst_screen_walk_sign_in.moc"
