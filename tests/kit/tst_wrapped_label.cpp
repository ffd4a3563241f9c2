// The word-wrapped label that keeps its heights per width: it answers as
// QLabel does, and a change of what its height depends on is seen at once.
// The labels that share their text measurements give QLabel's size hints
// for every kind of text and setting.
#include "app/kit/elided_title_label.h"
#include "app/kit/lines_label.h"
#include "app/kit/wrapped_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

const QString kText = QStringLiteral("Tap to view or unblock: the device stays locked until the time runs out");

// A plain QLabel set up as `label` is, for the height QLabel gives.
int plainHeight(const WrappedLabel &label, int width)
{
    QLabel plain(label.text());
    plain.setWordWrap(true);
    plain.setFont(label.font());
    plain.setContentsMargins(label.contentsMargins());
    plain.setMargin(label.margin());
    plain.setIndent(label.indent());
    plain.setAlignment(label.alignment());
    plain.setTextFormat(label.textFormat());
    return plain.heightForWidth(width);
}

// How a label of a row is set up, on it and on the QLabel it is compared with.
struct LabelSetup {
    QString text;
    bool wrap = false;
    std::function<void(QLabel &)> setUp;
};

} // namespace

Q_DECLARE_METATYPE(LabelSetup)

class TestKitWrappedLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Asked at several widths, again and again, the label gives QLabel's
    // heights.
    void heightsAreQLabels()
    {
        WrappedLabel label(kText);
        for (int round = 0; round < 2; ++round) {
            for (int width : {60, 120, 240, 480, 960, 120}) {
                QCOMPARE(label.heightForWidth(width), plainHeight(label, width));
            }
        }
        QVERIFY(label.heightForWidth(60) > label.heightForWidth(960));
    }

    void hintsAreQLabels_data()
    {
        QTest::addColumn<LabelSetup>("setup");
        const auto none = [](QLabel &) {};
        const QString vietnamese = QStringLiteral("Trợ năng của app đã bị tắt trên máy của con (thường sau khi cài bản cập nhật"
                                                  " từ tệp APK). Chặn app, khóa máy, chặn Shorts và video không còn hoạt động.");
        const QString arabic = QStringLiteral("تم إيقاف إمكانية الوصول للتطبيق على جهاز الطفل، فلا يعمل حظر التطبيقات وقفل الجهاز");
        for (bool wrap : {false, true}) {
            const QString kind = wrap ? QStringLiteral("wrapped, ") : QStringLiteral("one line, ");
            const auto row = [&](const char *name, const QString &text, std::function<void(QLabel &)> setUp) {
                QTest::newRow(qPrintable(kind + QLatin1String(name))) << LabelSetup{text, wrap, std::move(setUp)};
            };
            row("a word", QStringLiteral("Bật"), none);
            row("a long text", kText, none);
            row("Vietnamese", vietnamese, none);
            row("right to left", arabic, none);
            row("right to left, aligned right", arabic, [](QLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignTop); });
            row("lines", QStringLiteral("First line\nsecond, longer line of the label\n\nafter a gap"), none);
            row("a tab", QStringLiteral("Name\tvalue and more words after it"), none);
            row("blanks around", QStringLiteral("   spaced   words   "), none);
            row("a long word", QStringLiteral("Supercalifragilisticexpialidocious-and-then-some-more"), none);
            row("marks", QStringLiteral("⚠  Micro · 🌐 Lọc web ⏳"), none);
            row("an ampersand", QStringLiteral("Games & apps"), none);
            row("centred", kText, [](QLabel &l) { l.setAlignment(Qt::AlignCenter); });
            row("bottom right", kText, [](QLabel &l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); });
            row("margin and indent", kText, [](QLabel &l) {
                l.setMargin(7);
                l.setIndent(11);
            });
            row("a frame", kText, [](QLabel &l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); });
            row("a frame, margin, aligned right", kText, [](QLabel &l) {
                l.setFrameStyle(QFrame::Panel | QFrame::Sunken);
                l.setLineWidth(3);
                l.setMargin(2);
                l.setAlignment(Qt::AlignRight);
            });
            row("contents margins", kText, [](QLabel &l) { l.setContentsMargins(4, 20, 9, 8); });
            row("a minimum width", kText, [](QLabel &l) { l.setMinimumWidth(150); });
            row("a minimum height", QStringLiteral("Bật"), [](QLabel &l) { l.setMinimumHeight(40); });
            row("a maximum width", kText, [](QLabel &l) { l.setMaximumWidth(260); });
            row("a font", kText, [](QLabel &l) {
                QFont f = l.font();
                f.setPixelSize(19);
                f.setBold(true);
                f.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
                l.setFont(f);
            });
            row("a style sheet font", kText, [](QLabel &l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 22px; }")); });
            // Left to QLabel.
            row("rich text", QStringLiteral("<b>Bold</b> and <i>more</i> words of a label"), none);
            row("rich text, said so", kText, [](QLabel &l) { l.setTextFormat(Qt::RichText); });
            row("markdown", QStringLiteral("**Bold** and *more* words of a label"), [](QLabel &l) { l.setTextFormat(Qt::MarkdownText); });
            row("selectable", kText, [](QLabel &l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); });
            row("a mnemonic for a buddy", QStringLiteral("&Name of the child"), [](QLabel &l) {
                l.setBuddy(new QLineEdit(&l));
            });
        }
    }
    // The size, the smallest size and the heights at several widths are
    // QLabel's, asked first and asked again.
    void hintsAreQLabels()
    {
        QFETCH(LabelSetup, setup);
        TextLabel label(setup.text);
        QLabel plain(setup.text);
        for (QLabel *l : {static_cast<QLabel *>(&label), &plain}) {
            l->setWordWrap(setup.wrap);
            setup.setUp(*l);
        }
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(label.sizeHint(), plain.sizeHint());
            QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint());
            for (int width : {0, 1, 40, 120, 301, 1000, 40})
                QCOMPARE(label.heightForWidth(width), plain.heightForWidth(width));
        }
        // Another label of the same text (its measurements known) answers alike.
        TextLabel again(setup.text);
        again.setWordWrap(setup.wrap);
        setup.setUp(again);
        QCOMPARE(again.sizeHint(), plain.sizeHint());
        QCOMPARE(again.minimumSizeHint(), plain.minimumSizeHint());
        QCOMPARE(again.heightForWidth(120), plain.heightForWidth(120));
    }

    // A one-line label given another text, font or margin answers for it.
    void oneLineChangesAreSeen()
    {
        TextLabel label(QStringLiteral("Bật"));
        const QSize before = label.sizeHint();
        label.setText(QStringLiteral("Bật khi vào giờ học"));
        QVERIFY(label.sizeHint().width() > before.width());
        QFont f = label.font();
        f.setPixelSize(30);
        label.setFont(f);
        QLabel plain(label.text());
        plain.setFont(f);
        QCOMPARE(label.sizeHint(), plain.sizeHint());
        label.setMargin(5);
        plain.setMargin(5);
        QCOMPARE(label.sizeHint(), plain.sizeHint());
        QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint());
    }

    void changesAreSeen_data()
    {
        QTest::addColumn<std::function<void(WrappedLabel &)>>("change");
        QTest::newRow("text") << std::function<void(WrappedLabel &)>([](WrappedLabel &l) { l.setText(kText + u' ' + kText); });
        QTest::newRow("font") << std::function<void(WrappedLabel &)>([](WrappedLabel &l) {
            QFont f = l.font();
            f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 28);
            l.setFont(f);
        });
        QTest::newRow("style sheet font") << std::function<void(WrappedLabel &)>(
            [](WrappedLabel &l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 30px; }")); });
        QTest::newRow("contents margins") << std::function<void(WrappedLabel &)>(
            [](WrappedLabel &l) { l.setContentsMargins(0, 20, 0, 20); });
        QTest::newRow("margin") << std::function<void(WrappedLabel &)>([](WrappedLabel &l) { l.setMargin(15); });
        QTest::newRow("rich text") << std::function<void(WrappedLabel &)>([](WrappedLabel &l) {
            l.setTextFormat(Qt::RichText);
            l.setText(QStringLiteral("<h1>") + kText + QStringLiteral("</h1>"));
        });
    }
    // A label in a shown layout: after the change its height at the same
    // width is QLabel's for the new state, and its layout follows.
    void changesAreSeen()
    {
        QFETCH(std::function<void(WrappedLabel &)>, change);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *label = new WrappedLabel(kText, &window);
        column->addWidget(label);
        column->addStretch(1);
        window.resize(200, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int width = label->width();
        const int before = label->heightForWidth(width);
        QCOMPARE(before, plainHeight(*label, width));
        change(*label);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(label->heightForWidth(width), plainHeight(*label, width));
        QVERIFY(label->heightForWidth(width) > before);
        QTRY_COMPARE(label->height(), label->heightForWidth(label->width()));
    }

    // A one-line title in a row: whole when the row has room, ended with
    // "…" when it has not, and again whole (then cut) as the row is resized.
    void elidedTitleFollowsItsWidth()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        const QString title = QStringLiteral("Whole family of the Nguyen household");
        auto *label = new ElidedTitleLabel(title, &window);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, 1);
        row->addWidget(new QLineEdit(&window));
        const int whole = label->fontMetrics().horizontalAdvance(title);
        window.resize(whole + 400, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(label->text(), title);
        QVERIFY(label->toolTip().isEmpty());
        window.resize(whole / 2 + 200, 80);
        QTRY_VERIFY(label->text().endsWith(QStringLiteral("…")));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        QCOMPARE(label->toolTip(), title);
        window.resize(whole + 400, 80);
        QTRY_COMPARE(label->text(), title);
        label->setFullText(QStringLiteral("Parents"));
        QCOMPARE(label->text(), QStringLiteral("Parents"));
    }

    // The two-line label's heights, asked again at the same widths, follow
    // a new text, font and margins.
    void linesLabelHeightsFollowChanges()
    {
        LinesLabel label(QStringLiteral("Short"), 2);
        const int oneLine = label.heightForWidth(200);
        QCOMPARE(label.heightForWidth(200), oneLine);
        label.setFullText(kText);
        const int twoLines = label.heightForWidth(200);
        QVERIFY2(twoLines > oneLine, qPrintable(QStringLiteral("%1 / %2").arg(twoLines).arg(oneLine)));
        // Cut at two lines: no taller at a narrower width that would take more.
        QCOMPARE(label.heightForWidth(100), twoLines);
        QFont larger = label.font();
        larger.setPixelSize(40);
        label.setFont(larger);
        QVERIFY(label.heightForWidth(200) > twoLines);
        const int plain = label.heightForWidth(200);
        label.setContentsMargins(0, 10, 0, 10);
        QCOMPARE(label.heightForWidth(200), plain + 20);
    }
};

QTEST_MAIN(TestKitWrappedLabel)
#include "tst_wrapped_label.moc"
