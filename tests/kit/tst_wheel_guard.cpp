// The mouse wheel over a slider, spin box or combo box on a scrolled page
// of the app's window: it scrolls the page unless the control has the
// focus, and it never hands the control the focus by itself.
#include "app/kit/root_application.h"
#include "app/kit/vertical_scroll_area.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

void wheelDown(QWidget *over)
{
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    // An angle delta of -120 is one notch towards the user. sendEvent delivers it before
    // returning, so the callers can read values straight afterwards.
    QWheelEvent down(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &down);
}

int valueOf(QWidget *w)
{
    if (auto *slider = qobject_cast<QSlider *>(w))
        return slider->value();
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        return spin->value();
    // Expects a slider, spin box or combo box; another widget would make this cast null.
    return qobject_cast<QComboBox *>(w)->currentIndex();
}

} // namespace

class TestWheelGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsTakeTheWheelOnlyWithFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("slider") << "slider";
        QTest::newRow("spin box") << "spin";
        QTest::newRow("combo box") << "combo";
    }
    void controlsTakeTheWheelOnlyWithFocus()
    {
        QFETCH(QString, control);
        RootApplication root;
        root.resize(600, 300);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addSpacing(200);
        QWidget *w = nullptr;
        if (control == "slider") {
            auto *slider = new QSlider(Qt::Horizontal);
            slider->setRange(1, 7);
            // A middle value leaves room both ways, so an unchanged value cannot be put down to
            // the end of the range.
            slider->setValue(4);
            w = slider;
        } else if (control == "spin") {
            auto *spin = new QSpinBox;
            spin->setRange(1, 7);
            spin->setValue(4);
            w = spin;
        } else {
            auto *combo = new QComboBox;
            combo->addItems({"a", "b", "c", "d", "e", "f", "g"});
            combo->setCurrentIndex(3);
            w = combo;
        }
        column->addWidget(w);
        // Makes the content far taller than the 300 pixel page, so there is something to scroll.
        column->addSpacing(1200);
        QScrollArea *page = verticalScrollArea(content, &root);
        page->setGeometry(0, 0, 600, 300);
        root.show();
        root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        // The scroll range is set once the layout has run, so it is waited for.
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        // StrongFocus takes the focus by Tab and click; Qt::WheelFocus would add the wheel.
        QCOMPARE(w->focusPolicy(), Qt::StrongFocus);

        const int before = valueOf(w);
        wheelDown(w);
        // The second notch would change the value if the first had given the control the focus.
        wheelDown(w);
        QCOMPARE(valueOf(w), before);
        QVERIFY(page->verticalScrollBar()->value() > 0);
        QVERIFY(!w->hasFocus());

        w->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->hasFocus());
        // The same notch that left the value alone now changes it, as the control has the focus.
        wheelDown(w);
        QVERIFY(valueOf(w) != before);
    }
};

QTEST_MAIN(TestWheelGuard)
#include "tst_wheel_guard.moc"
