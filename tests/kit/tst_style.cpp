// The application's one style source: style roles resolve to the theme's
// colours in light and dark and follow a change of theme or of role, and no
// file of app/ outside the theme holds a literal colour, font size or font
// weight.
#include "app/kit/app_theme.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Files of app/ that may hold literal colours, and why.
const QStringList &exemptFiles()
{
    // Paths are relative to the source root and are compared as whole strings by
    // appHoldsNoLiteralStyle, so a file that is moved or renamed loses its exemption until its
    // entry here follows. rolesAreGivenOneWay does not consult this list.
    static const QStringList files{
        // The theme itself: every colour, size and weight lives here.
        QStringLiteral("app/kit/app_theme.h"),
        QStringLiteral("app/kit/app_theme.cpp"),
        // The page the browser shows after signing in: a web page with its
        // own style for both colour schemes, not a widget of the app.
        QStringLiteral("app/account/sign_in_reply_page.cpp"),
    };
    return files;
}

// One kind of literal to look for. The pattern is tried on a single trimmed source line, and the
// label is read as Latin-1 when the offence is written out, so keep it plain ASCII.
struct Rule {
    const char *what;
    QRegularExpression pattern;
};

const QList<Rule> &rules()
{
    // Built once, so the patterns are not constructed anew for every scanned line. The order
    // decides the label, as offences() stops at the first match. In the hex rule the lookbehind
    // keeps out "&#123;", and the closing word boundary lets through only 3, 4, 6 or 8 digits. The
    // QColor rule allows a variable name before the bracket. The QRgb rule wants 6 or 8 digits, so
    // a single channel such as 0x4C is left to the QColor rule.
    static const QList<Rule> list{
        {"hex colour", QRegularExpression(QStringLiteral("(?<![\\w&])#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3,4})\\b"))},
        {"rgb() colour", QRegularExpression(QStringLiteral("\\brgba?\\s*\\("))},
        {"QColor literal", QRegularExpression(QStringLiteral(
                               "\\bQColor\\s*(?:\\w+\\s*)?[({]\\s*(?:0x|\\d|\"|'|QLatin1String|QStringLiteral|u\")|\\bqRgba?\\s*\\("))},
        {"QRgb literal", QRegularExpression(QStringLiteral("\\b0x[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?\\b"))},
        {"named Qt colour", QRegularExpression(QStringLiteral(
                                "\\bQt::(?:white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|dark(?:Red|Green|Blue|Cyan|Magenta|Yellow))\\b"))},
        {"named colour in style text",
         QRegularExpression(QStringLiteral(
             "(?:color|background|border(?:-[a-z]+)*)\\s*:[^;\"]*\\b(?:white|black|red|green|blue|gr[ae]y|orange|yellow|purple|pink|brown|cyan|magenta|navy|teal|silver|maroon|olive|lime|aqua|fuchsia)\\b"))},
        {"font size or weight in style text", QRegularExpression(QStringLiteral("\\bfont(?:-size|-weight)?\\s*:"))},
        // A QFont's size or weight given in numbers or weight names; sizes
        // computed from geometry are the widget's own.
        {"literal font size", QRegularExpression(QStringLiteral("\\bset(?:PixelSize|PointSizeF?)\\s*\\(\\s*[\\d.][\\d.\\s*/+-]*\\)"))},
        {"literal font weight",
         QRegularExpression(QStringLiteral("\\bsetWeight\\s*\\(\\s*(?:QFont::|\\d)|\\bsetBold\\s*\\(\\s*true\\s*\\)"))},
    };
    return list;
}

// "line: what: text" for each offending line of a source text.
QStringList offences(const QString &text)
{
    QStringList found;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming lets the startsWith tests below see the first visible character whatever the
        // indentation. The reported number comes from the loop index, so it still matches the
        // file.
        const QString line = lines.at(i).trimmed();
        // Preprocessor lines and comments say nothing about the look.
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1Char('*'))
            || line.startsWith(QLatin1String("/*")))
            continue;
        for (const Rule &rule : rules()) {
            if (rule.pattern.match(line).hasMatch()) {
                found << QStringLiteral("%1: %2: %3").arg(i + 1).arg(QLatin1String(rule.what), line);
                // One entry per line, however many rules match: "color: #fff; font-size: 20px"
                // counts once, as a hex colour. The total that appHoldsNoLiteralStyle prints is
                // therefore a number of lines, not of literals.
                break;
            }
        }
    }
    return found;
}

QColor textColour(QWidget *widget)
{
    // A widget that has not been shown may not be polished yet, and until then its palette lacks
    // what the style sets. On a widget polished before, this does nothing, which lets
    // switchingRestyles tell a real restyle from a first styling.
    widget->ensurePolished();
    return widget->palette().color(QPalette::WindowText);
}

} // namespace

class TestStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also after a failed one. The
    // theme is shared by the whole application, and a failing QCOMPARE leaves its function at
    // once, so a reset at the end of a test could be skipped.
    void cleanup() { applyAppTheme(Brightness::light); }

    void scanFlagsLiterals_data()
    {
        // Each row is a line as it would stand in a source file, hence the doubled escapes. The
        // rows expecting false matter as much as the others: they hold the look-alikes that the
        // scan must let pass.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("hex in a style sheet") << "label->setStyleSheet(QStringLiteral(\"color: #5F6B73;\"));" << true;
        QTest::newRow("short hex") << "QStringLiteral(\"background: #fff\")" << true;
        QTest::newRow("hex in markup") << "QStringLiteral(\"<span style=\\\"color:#D9653B\\\">%1</span>\")" << true;
        QTest::newRow("rgba") << "QStringLiteral(\"background: rgba(14, 107, 92, 0.12);\")" << true;
        QTest::newRow("QColor of numbers") << "const QColor kRed(0xC0, 0x39, 0x2B);" << true;
        QTest::newRow("QColor temporary") << "m_presence->setDot(QColor(0x4C, 0xD9, 0x64));" << true;
        QTest::newRow("QColor of a name") << "off.setForeground(QColor(QLatin1String(\"#C5CCD1\")));" << true;
        QTest::newRow("QRgb table") << "static const QRgb palette[] = {0xD9653B, 0x1C8C77};" << true;
        QTest::newRow("named Qt colour") << "painter.setPen(Qt::white);" << true;
        QTest::newRow("named colour in style text") << "QStringLiteral(\"color: white; background: transparent;\")" << true;
        QTest::newRow("font size") << "QStringLiteral(\"font-size: 20px;\")" << true;
        QTest::newRow("font weight") << "QStringLiteral(\"font-weight: bold;\")" << true;
        QTest::newRow("font shorthand") << "QStringLiteral(\"font: 600 12px;\")" << true;
        QTest::newRow("QFont pixel size") << "font.setPixelSize(16);" << true;
        QTest::newRow("QFont point size") << "big.setPointSize(18);" << true;
        // The first character must be a digit or a dot, and digits, dots, blanks and operators may
        // follow up to the bracket, so 15.5 * 0.75 is still a literal. The std::max row further
        // down starts with a letter and passes.
        QTest::newRow("QFont point size of a sum") << "bold.setPointSizeF(15.5 * 0.75);" << true;
        QTest::newRow("QFont weight name") << "bold.setWeight(QFont::DemiBold);" << true;
        QTest::newRow("QFont weight number") << "font.setWeight(700);" << true;
        QTest::newRow("QFont bold") << "font.setBold(true);" << true;
        QTest::newRow("theme text style") << "title->setFont(appFont(TextStyle::sectionTitle, theme.body));" << false;
        QTest::newRow("size from geometry") << "font.setPixelSize(std::max(1, int(0.45 * m_size)));" << false;
        QTest::newRow("style roles") << "setStyleRole(label, QStringLiteral(\"dot green bold\"));" << false;
        QTest::newRow("theme colour") << "painter.setBrush(currentTheme().brand);" << false;
        QTest::newRow("object name selector") << "QStringLiteral(\"#rail\\\\.block\")" << false;
        QTest::newRow("transparent fill") << "pixmap.fill(Qt::transparent);" << false;
        QTest::newRow("include") << "#include \"app/kit/app_theme.h\"" << false;
        QTest::newRow("comment") << "// A teal #0E6B5C square with font-size: 20px." << false;
        // Without the lookbehind for &, 123 would be read as a three-digit colour.
        QTest::newRow("html entity") << "QStringLiteral(\"&#123;\")" << false;
    }
    void scanFlagsLiterals()
    {
        QFETCH(QString, line);
        QFETCH(bool, flagged);
        // Checks whether the line is flagged, not by which rule, so a row may pass through another
        // rule than its name suggests: "QColor of a name" is caught by the hex rule.
        QCOMPARE(!offences(line).isEmpty(), flagged);
    }

    // No screen holds a colour, font size or font weight of its own.
    void appHoldsNoLiteralStyle()
    {
        const QString root = qEnvironmentVariable("TLM_TEST_ROOT");
        QVERIFY2(!root.isEmpty(), "TLM_TEST_ROOT is not set");
        QStringList found;
        int files = 0;
        QDirIterator it(root + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // With the root /src, /src/app/kit/a.h loses five characters and becomes app/kit/a.h,
            // the form used by exemptFiles() and in the messages.
            const QString relative = path.mid(root.size() + 1);
            if (exemptFiles().contains(relative))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            for (const QString &offence : offences(QString::fromUtf8(file.readAll())))
                found << relative + QLatin1Char(':') + offence;
        }
        // A wrong root yields no files, hence no offences, and the test would pass without having
        // read anything. The count covers the files opened, not the exempt ones.
        QVERIFY2(files > 100, "app/ was not found");
        // Every offence on a line of its own (a failure message is cut short).
        for (const QString &offence : std::as_const(found))
            qWarning("%s", qPrintable(offence));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 literal colours or fonts, listed above").arg(found.size())));
    }

    void rolesTakeTheThemesColours_data()
    {
        // roles is the string handed to setStyleRole, field the key of the expected colour in the
        // test's table. Two words, as in "muted bold", show that a weight beside a colour role
        // leaves the colour alone.
        QTest::addColumn<QString>("roles");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("field");
        for (const bool dark : {false, true}) {
            const char *b = dark ? "dark" : "light";
            QTest::addRow("error, %s", b) << "error" << dark << "error";
            QTest::addRow("secondary, %s", b) << "secondary" << dark << "secondaryText";
            QTest::addRow("muted bold, %s", b) << "muted bold" << dark << "mutedText";
            QTest::addRow("plain label, %s", b) << "" << dark << "text";
            QTest::addRow("on a fill, %s", b) << "onTint semibold" << dark << "onTint";
        }
    }
    void rolesTakeTheThemesColours()
    {
        QFETCH(QString, roles);
        QFETCH(bool, dark);
        QFETCH(QString, field);
        applyAppTheme(dark ? Brightness::dark : Brightness::light);
        // Read after applyAppTheme so that the table below holds the colours of the brightness
        // under test. A field missing from that table would give an invalid QColor and fail the
        // comparison.
        const AppTheme &t = currentTheme();
        const QHash<QString, QColor> colours{{"error", t.error}, {"secondaryText", t.secondaryText},
                                             {"mutedText", t.mutedText}, {"text", t.text}, {"onTint", t.onTint}};
        QLabel label;
        setStyleRole(&label, roles);
        QCOMPARE(textColour(&label), colours.value(field));
    }

    void roleWeightsAndSizes()
    {
        applyAppTheme(Brightness::light);
        QLabel plain;
        QLabel bold;
        setStyleRole(&bold, QStringLiteral("bold"));
        QLabel caption;
        setStyleRole(&caption, QStringLiteral("muted caption"));
        plain.ensurePolished();
        bold.ensurePolished();
        caption.ensurePolished();
        QCOMPARE(plain.font().weight(), QFont::Normal);
        QCOMPARE(bold.font().weight(), QFont::Bold);
        QCOMPARE(caption.font().pixelSize(), 11);
    }

    // Each button role paints its own fill: a filled or solid button the
    // accent, a danger one the error colour, a text or outlined one none
    // (the page shows through).
    void buttonRolesRenderAsTheirRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("fill");
        for (const char *role : {"filled", "solid", "filled leading"})
            QTest::newRow(role) << role << "accent";
        for (const char *role : {"danger", "solidDanger"})
            QTest::newRow(role) << role << "error";
        for (const char *role : {"text", "outlined", "text leading"})
            QTest::newRow(role) << role << "page";
    }
    void buttonRolesRenderAsTheirRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, fill);
        applyAppTheme(Brightness::light);
        const AppTheme &t = currentTheme();
        QWidget page;
        setStyleRole(&page, QStringLiteral("page"));
        page.resize(300, 120);
        auto *button = new QPushButton(QStringLiteral("Herunterfahren"), &page);
        setStyleRole(button, role);
        button->move(20, 20);
        // The button covers x 20 to 219 and y 20 to 79. The sample is then taken at (119, 25),
        // five pixels below its top edge, and the page's own colour at (5, 5), outside the button.
        button->resize(200, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Inside the padding, clear of the text and the rounded corners.
        const QColor painted = page.grab().toImage().pixelColor(button->geometry().center().x(), button->y() + 5);
        const QColor pageColour = page.grab().toImage().pixelColor(5, 5);
        const QHash<QString, QColor> expected{{"accent", t.accent}, {"error", t.error}, {"page", pageColour}};
        // name() gives #rrggbb, so the comparison ignores alpha and how the two QColor objects
        // store their channels.
        QCOMPARE(painted.name(), expected.value(fill).name());
    }

    // A role is given one way, setStyleRole: a property named after a role
    // is read by no rule of the theme and leaves the button plain.
    void rolesAreGivenOneWay()
    {
        const QString root = qEnvironmentVariable("TLM_TEST_ROOT");
        QVERIFY2(!root.isEmpty(), "TLM_TEST_ROOT is not set");
        // The closing quote belongs to the pattern, so a property whose name merely starts like a
        // role, such as "textFormat", is not caught. This scan also reads the exempt files and
        // comment lines.
        const QRegularExpression roleProperty(QStringLiteral(
            "setProperty\\(\\s*\"(?:filled|text|outlined|danger|solid|solidDanger|bare|chip|pill|leading)\""));
        QStringList found;
        QDirIterator it(root + QStringLiteral("/app"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (roleProperty.match(lines.at(i)).hasMatch())
                    found << QStringLiteral("%1:%2").arg(path.mid(root.size() + 1)).arg(i + 1);
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }

    // A change of theme restyles widgets already shown; a change of role
    // restyles the widget at once.
    void switchingRestyles()
    {
        applyAppTheme(Brightness::light);
        QWidget page;
        auto *label = new QLabel(QStringLiteral("x"), &page);
        setStyleRole(label, QStringLiteral("error"));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(textColour(label), buildAppTheme(Brightness::light).error);
        applyAppTheme(Brightness::dark);
        // The expected colour is built for dark explicitly. Compared with currentTheme(), a switch
        // that never happened would pass, as both sides would still be light.
        QCOMPARE(textColour(label), buildAppTheme(Brightness::dark).error);
        setStyleRole(label, QStringLiteral("accent"));
        QCOMPARE(textColour(label), buildAppTheme(Brightness::dark).accent);
        // setStyleRole keeps the role string in the dynamic property "kind", which here must hold
        // the new role and no longer the first one.
        QCOMPARE(label->property("kind").toString(), QStringLiteral("accent"));
    }
};

QTEST_MAIN(TestStyle)
#include "tst_style.moc"
