// The logo mark, the time ring and the usage bar as the kit draws them.
#include "app/account/product_logo.h"
#include "app/kit/app_logo.h"
#include "app/kit/app_theme.h"
#include "app/kit/time_ring.h"
#include "app/kit/usage_bar.h"

#include <QImage>
#include <QTest>

namespace {

// The ring drawn on the status card's fill, as an image.
QImage drawnRing(std::optional<double> fraction)
{
    TimeRing ring(fraction, QStringLiteral("1:30"), QStringLiteral("left"));
    QImage image(ring.size(), QImage::Format_ARGB32);
    image.fill(currentTheme().statusFrom);
    ring.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Where the middle of the ring's stroke passes: at the top (where every
// arc starts) and at the bottom (half way round, clockwise).
const QPoint kTop(TimeRing::kBox / 2, 8);
const QPoint kBottom(TimeRing::kBox / 2, TimeRing::kBox - 8);

// A usage bar of 200 by 8 as drawn on the page's surface.
QImage drawnBar(int value, int maximum, UsageBar::Tone tone, Qt::LayoutDirection direction)
{
    UsageBar bar;
    bar.setLayoutDirection(direction);
    bar.resize(200, 8);
    bar.setRange(maximum);
    bar.setValue(value);
    bar.setTone(tone);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(currentTheme().surface);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestMarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { applyAppTheme(Brightness::light); }

    void ringArcColour_data()
    {
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<QColor>("arc");
        QTest::addColumn<double>("shown");
        const QColor white(Qt::white);
        const QColor amber(0xE3A93C);
        QTest::newRow("exactly 0.15: white") << std::optional<double>(0.15) << white << 0.15;
        QTest::newRow("0.149: amber") << std::optional<double>(0.149) << amber << 0.149;
        QTest::newRow("nothing left: amber") << std::optional<double>(0.0) << amber << 0.0;
        QTest::newRow("0.4: white") << std::optional<double>(0.4) << white << 0.4;
        QTest::newRow("no fraction: a full white arc") << std::optional<double>() << white << 1.0;
    }
    void ringArcColour()
    {
        QFETCH(std::optional<double>, fraction);
        QFETCH(QColor, arc);
        QFETCH(double, shown);
        TimeRing ring(fraction, QString(), QString());
        QCOMPARE(ring.arcColour(), arc);
        QCOMPARE(ring.shownFraction(), shown);
        QCOMPARE(ring.size(), QSize(112, 112));

        const QImage image = drawnRing(fraction);
        if (shown > 0)
            QCOMPARE(image.pixelColor(kTop), arc);
        // Past half way only a full arc covers the bottom; otherwise the
        // track shows there, white at 20 % over the fill.
        const QColor bottom = image.pixelColor(kBottom);
        if (shown >= 1.0) {
            QCOMPARE(bottom, arc);
        } else {
            const QColor fill = currentTheme().statusFrom;
            QVERIFY(qAbs(bottom.red() - (fill.red() + (255 - fill.red()) / 5)) <= 2);
            QVERIFY(qAbs(bottom.green() - (fill.green() + (255 - fill.green()) / 5)) <= 2);
        }
    }

    void ringFollowsANewValue()
    {
        TimeRing ring(0.5, QStringLiteral("1:00"), QStringLiteral("left"));
        ring.setValue(0.1, QStringLiteral("0:12"), QStringLiteral("left"));
        QCOMPARE(ring.arcColour(), QColor(0xE3A93C));
        ring.setValue(std::nullopt, QStringLiteral("∞"), QString());
        QCOMPARE(ring.shownFraction(), 1.0);
    }

    void logoIsASquareThatTakesNoInput_data()
    {
        QTest::addColumn<double>("side");
        QTest::addColumn<int>("box");
        QTest::newRow("header") << 32.0 << 32;
        QTest::newRow("header, fractional") << 33.5 << 34;
        QTest::newRow("welcome page") << 88.0 << 88;
    }
    void logoIsASquareThatTakesNoInput()
    {
        QFETCH(double, side);
        QFETCH(int, box);
        QWidget parent;
        AppLogo *logo = appLogo(side, &parent);
        QCOMPARE(logo->objectName(), QStringLiteral("appLogo"));
        QCOMPARE(logo->size(), QSize(box, box));
        QCOMPARE(logo->side(), side);
        QVERIFY(logo->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(logo->focusPolicy(), Qt::NoFocus);
        // The brand square in the corner's middle, the white shield at the centre.
        QImage image(logo->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        logo->render(&image);
        QCOMPARE(image.pixelColor(box / 2, int(side * 0.1)), currentTheme().brand);
        QCOMPARE(image.pixelColor(box / 2, int(side * 0.7)), currentTheme().onTint);
    }

    void usageBarFill_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("filledTo"); // of 200, from the leading edge
        QTest::newRow("a quarter") << 15 << 60 << false << false << false << 50;
        QTest::newRow("full") << 60 << 60 << false << false << false << 200;
        QTest::newRow("above the maximum: full") << 90 << 60 << false << false << false << 200;
        QTest::newRow("nothing") << 0 << 60 << false << false << false << 0;
        QTest::newRow("blocked: red") << 30 << 60 << true << false << false << 100;
        QTest::newRow("right to left: from the right") << 15 << 60 << false << true << false << 50;
        QTest::newRow("dark") << 30 << 60 << false << false << true << 100;
    }
    // Teal (red when blocked) from the leading edge to the share, the muted
    // track after it, both in the theme's colours.
    void usageBarFill()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(bool, blocked);
        QFETCH(bool, rightToLeft);
        QFETCH(bool, dark);
        QFETCH(int, filledTo);
        applyAppTheme(dark ? Brightness::dark : Brightness::light);
        const AppTheme &theme = currentTheme();
        const QImage image = drawnBar(value, maximum, blocked ? UsageBar::Tone::blocked : UsageBar::Tone::usage,
                                      rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const auto at = [&](int fromLeading) { return image.pixelColor(rightToLeft ? 199 - fromLeading : fromLeading, 4); };
        const QColor fill = blocked ? theme.red : theme.tealGreen;
        if (filledTo > 10)
            QCOMPARE(at(filledTo / 2), fill);
        if (filledTo < 190)
            QCOMPARE(at((filledTo + 200) / 2), theme.mutedSurface);
        // The round ends leave the corners to the surface.
        QCOMPARE(image.pixelColor(0, 0), theme.surface);
        applyAppTheme(Brightness::light);
    }

    void loadingPageShowsTheLogoAt72()
    {
        std::unique_ptr<QWidget> page(createLoadingPage());
        auto *logo = page->findChild<AppLogo *>(QStringLiteral("appLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->side(), 72.0);
    }
};

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
