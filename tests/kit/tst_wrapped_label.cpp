// The word-wrapped label that keeps its heights per width: it answers as
// QLabel does, and a change of what its height depends on is seen at once.
#include "app/kit/wrapped_label.h"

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

} // namespace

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
};

QTEST_MAIN(TestKitWrappedLabel)
#include "tst_wrapped_label.moc"
