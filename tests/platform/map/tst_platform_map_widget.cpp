// The map widget: the camera (initial view, fit, controller), circles in
// metres, markers that stand on their position through pan and zoom, the
// still map that takes no gesture, the attribution links, the device pin,
// and the geodesic distance.
#include "platform/map/device_map_marker.h"
#include "platform/map/geodesic_distance.h"
#include "platform/map/map_camera.h"
#include "platform/map/map_view.h"
#include "platform/map/web_mercator.h"

#include <QDesktopServices>
#include <QLabel>
#include <QtTest>

#include <cmath>

namespace {

const GeoPoint kHanoi{21.0285, 105.8542};
// The camera used when there are no points to show.
const mercator::Camera kDefault{kHanoi, 16};
// Must equal the colour the map paints where it has no tile: the helpers and tests tell painted
// pixels from empty ones by comparing with it exactly.
const QColor kBackground(0xE4, 0xE4, 0xE4);
const QColor kTile(0x2F, 0x7F, 0xC1);

// Captures the addresses handed to the system's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // Found by its name through the meta-object system, so it has to remain a slot called "open".
    void open(const QUrl &url) { opened << url; }
};

// Records mouse presses that reach the parent of the map.
class GestureSink : public QWidget {
public:
    int presses = 0;

protected:
    // Qt passes a mouse press on to the parent widget only when the child ignores it, so the count
    // tells whether the map let it through.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Renders the widget with its children into an image of its own size, one pixel per unit. It also
// works for a view that was never shown.
QImage grab(MapView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    return image;
}

// The lowest row that is not background, and the middle of its pixels.
QPointF lowestPainted(const QImage &image)
{
    // Goes up from the bottom row, so the first row with a painted pixel is the lowest. The result
    // is the lower edge of that row: pixels 299 and 300 in row 199 give (300, 200). It needs a map
    // with nothing else painted below the pin.
    for (int y = image.height() - 1; y >= 0; --y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) != kBackground) {
                last = x;
                first = first < 0 ? x : first;
            }
        }
        if (first >= 0)
            return {(first + last + 1) / 2.0, y + 1.0};
    }
    // An image with only background gives a point outside it, which matches no position in view.
    return {-1, -1};
}

// Whether the map took the wheel.
bool wheel(QWidget *target, QPoint at, int delta)
{
    // One notch is 120 units, and the map zooms half a level for it. The event is delivered
    // directly, so whether it was accepted is known on return.
    QWheelEvent event(at, target->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

} // namespace

// No test here sets a tile layer, so no network is needed and whatever isn't background was
// painted by an overlay, a marker or the label.
class TestPlatformMapWidget : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialView_data()
    {
        QTest::addColumn<QList<GeoPoint>>("points");
        // For fitted rows the exact zoom depends on the points, so the test checks its properties
        // instead of a number.
        QTest::addColumn<double>("expectedZoom"); // -1: fitted below 17
        QTest::newRow("no points: the default centre at 16") << QList<GeoPoint>{} << 16.0;
        QTest::newRow("one point at 16") << QList<GeoPoint>{{21.03, 105.85}} << 16.0;
        // At 17 these points are only about 30 pixels apart in a room of 704 by 504, so a fit
        // alone would go much closer; the limit decides.
        QTest::newRow("two points 30 m apart: at most 17") << QList<GeoPoint>{{21.0285, 105.8542}, {21.0288, 105.8543}} << 17.0;
        QTest::newRow("spread across the city: fitted")
            << QList<GeoPoint>{{21.0, 105.80}, {21.05, 105.90}, {21.02, 105.86}} << -1.0;
        QTest::newRow("a wide line across the country: fitted")
            << QList<GeoPoint>{{10.77, 106.70}, {21.03, 105.85}} << -1.0;
    }
    void initialView()
    {
        QFETCH(QList<GeoPoint>, points);
        QFETCH(double, expectedZoom);
        MapView view;
        view.resize(800, 600);
        // Given before the view is shown: a margin of 48 pixels, 17 as the closest zoom, and the
        // camera for an empty list.
        view.setInitialView(points, 48, 17, kDefault);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (points.isEmpty())
            QCOMPARE(view.camera().center, kHanoi);
        if (points.size() == 1)
            QCOMPARE(view.camera().center, points.first());
        // A fitted zoom must also be fractional. Rounded to a whole level it would leave unused
        // room and fail the margin check further down.
        if (expectedZoom >= 0)
            QCOMPARE(view.camera().zoom, expectedZoom);
        else
            QVERIFY(view.camera().zoom < 17 && view.camera().zoom != std::floor(view.camera().zoom));
        // The view less its margin on every side. The hundredth of a pixel allows for rounding
        // when a point lies exactly on the margin.
        const QRectF inside = QRectF(0, 0, 800, 600).adjusted(48 - 0.01, 48 - 0.01, -48 + 0.01, -48 + 0.01);
        for (const GeoPoint &point : points)
            QVERIFY2(inside.contains(view.screenPosition(point)), qPrintable(QString::number(view.camera().zoom)));
        // A fit that needs the whole room touches the margin on one side.
        if (expectedZoom < 0) {
            // The smallest distance of any point to the margin, with 752 = 800 - 48 and 552 = 600
            // - 48. Near 0 means the fit is as close as it can be; a larger value means it zoomed
            // out too far.
            double nearest = 1e9;
            for (const GeoPoint &point : points) {
                const QPointF p = view.screenPosition(point);
                nearest = std::min({nearest, p.x() - 48, 752 - p.x(), p.y() - 48, 552 - p.y()});
            }
            QVERIFY(std::abs(nearest) < 0.5);
        }
    }

    void cameraControllerFailsBeforeTheFirstShow()
    {
        MapView view;
        view.resize(640, 480);
        MapCamera camera;
        camera.attach(&view);
        // Attaching isn't enough: until the view has been shown, moves and fits report failure and
        // there is no zoom to read. The same calls succeed after show().
        QVERIFY(!camera.moveTo(kHanoi, 12));
        QVERIFY(!camera.fitPoints({kHanoi}, 64, 16));
        QCOMPARE(camera.zoom(), std::nullopt);

        view.show();
        QVERIFY(camera.moveTo({21.0, 105.8}, 12.5));
        QCOMPARE(camera.zoom(), std::optional<double>(12.5));
        QCOMPARE(view.camera().center, (GeoPoint{21.0, 105.8}));
        const QList<GeoPoint> points{{21.0, 105.8}, {21.1, 105.9}};
        QVERIFY(camera.fitPoints(points, 64, 16));
        for (const GeoPoint &point : points)
            QVERIFY(QRectF(63.9, 63.9, 640 - 127.8, 480 - 127.8).contains(view.screenPosition(point)));

        // Detached, the controller is back to having no zoom, though the view itself still lives.
        camera.attach(nullptr);
        QCOMPARE(camera.zoom(), std::nullopt);
    }

    // The radius in pixels is the metres over the ground resolution, read
    // from what the map paints.
    void circleRadiusInMetres_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("meters");
        QTest::newRow("equator, zoom 15") << 0.0 << 15.0 << 500.0;
        QTest::newRow("equator, zoom 17") << 0.0 << 17.0 << 120.0;
        // At 60 degrees a pixel covers half the ground it does on the equator, so the same 500 m
        // grow from a radius of about 105 pixels to about 209.
        QTest::newRow("60 degrees north, zoom 15") << 60.0 << 15.0 << 500.0;
        QTest::newRow("60 degrees north, zoom 12.5") << 60.0 << 12.5 << 2999.0;
    }
    void circleRadiusInMetres()
    {
        QFETCH(double, latitude);
        QFETCH(double, zoom);
        QFETCH(double, meters);
        MapView view;
        view.resize(800, 800);
        // The circle sits on the camera's centre, so row 400 of the 800 runs through its middle
        // and shows the full diameter.
        const GeoPoint center{latitude, 10};
        view.setCamera({center, zoom});
        view.setCircles({{center, meters, Qt::red, Qt::red, 0}});
        const double expected = meters / mercator::groundResolution(latitude, zoom);
        // Keeps the rows of data honest: the circle must fit into the 400 pixels on each side, and
        // be large enough for the tolerance to mean something.
        QVERIFY(expected > 20 && expected < 390);
        const QImage image = grab(view);
        int red = 0;
        for (int x = 0; x < image.width(); ++x)
            red += QColor(image.pixel(x, 400)).red() > 200 && QColor(image.pixel(x, 400)).green() < 60 ? 1 : 0;
        // Two pixels of tolerance, one for each edge of the circle.
        QVERIFY2(std::abs(red - 2 * expected) <= 2, qPrintable(QStringLiteral("%1 vs %2").arg(red).arg(2 * expected)));
    }

    // A see-through line is as light where it crosses itself as elsewhere,
    // and stays on its positions after a pan (its layer moved) and a zoom
    // (its layer redrawn).
    void lineFollowsTheCameraAndCrossingsDoNotDarken()
    {
        MapView view;
        view.resize(600, 400);
        view.setCamera({kHanoi, 15});
        view.show();
        // Reads the camera as it is at the time of the call, so all positions are taken before the
        // first pan.
        const auto at = [&](QPointF screen) { return view.geoPosition(screen); };
        // An X through (300, 200): two strokes, joined at the bottom.
        const QList<GeoPoint> points{at({200, 100}), at({400, 300}), at({400, 100}), at({200, 300})};
        // And a short upright line far beyond the right side of the view.
        const GeoPoint farOnTheRight = at({1150, 350});
        // Half see-through over the grey gives a red of about 114 and a blue of about 242. Painted
        // twice, red would sink to about 57, which is what the crossing is checked for.
        const QColor blue(0, 0, 255, 128);
        view.setLines({{points, blue, 6}, {{at({1150, 250}), at({1150, 390})}, blue, 6}});
        const GeoPoint crossing = at({300, 200});
        // A quarter of the way along the first stroke, far from the crossing: the plain shade to
        // compare with.
        const GeoPoint onLine = at({250, 150});
        // Takes both places from the current camera, so a line left behind by a pan or a zoom is
        // missed. A failing check leaves only the lambda; the failure is recorded and the steps
        // after it still run.
        const auto check = [&](const char *step) {
            const QImage image = grab(view);
            const QColor middle = image.pixelColor(view.screenPosition(crossing).toPoint());
            const QColor plain = image.pixelColor(view.screenPosition(onLine).toPoint());
            QVERIFY2(plain.blue() > 180 && plain.red() < 140, step);
            QVERIFY2(std::abs(middle.red() - plain.red()) <= 2 && std::abs(middle.blue() - plain.blue()) <= 2, step);
        };
        check("start");
        // Moves the map by (-120, -80), so the crossing goes from (300, 200) to (180, 120) and
        // both sampled places stay in view, also after the zoom that follows.
        QTest::mousePress(&view, Qt::LeftButton, {}, {300, 200});
        QTest::mouseMove(&view, {180, 120});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {180, 120});
        check("after a pan");
        wheel(&view, {300, 200}, 120);
        check("after a zoom");
        // Puts the crossing back in the middle at 15, the same view as at the start, so the
        // numbers below can be worked out from the first positions.
        view.setCamera({crossing, 15});
        check("back at the start");
        // A drag of 700 pixels, more than the view is wide, so a layer painted only for the old
        // view would have nothing to show here.
        QTest::mousePress(&view, Qt::LeftButton, {}, {350, 50});
        QTest::mouseMove(&view, {-350, 50});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {-350, 50});
        const QPoint far = view.screenPosition(farOnTheRight).toPoint();
        // 1150 - 700 = 450; the height is unchanged.
        QCOMPARE(far, QPoint(450, 350));
        const QImage moved = grab(view);
        QVERIFY(moved.pixelColor(far).red() < 140 && moved.pixelColor(far).blue() > 180);
        // The line is 6 wide, so 20 pixels beside it there must be nothing.
        QCOMPARE(moved.pixelColor(far + QPoint(20, 0)), kBackground);
    }

    // A line zig-zagging over the whole view and a circle wider than half of
    // it are painted everywhere they reach, and nothing is painted beside
    // them, before and after a pan by an odd distance (the layer moved).
    void overlaysPaintedWhereverTheyReach()
    {
        MapView view;
        view.resize(900, 700);
        view.setCamera({kHanoi, 15});
        view.show();
        QList<QLineF> zigzag;
        // Starts at 10, 120, 230, 340, 450 and 560, two strokes each: twelve strokes over nearly
        // the full width and height.
        for (int y = 10; y + 110 < 700; y += 110)
            zigzag << QLineF(10, y, 890, y + 55) << QLineF(890, y + 55, 10, y + 110);
        // Each stroke begins where the one before ended, so the first start and then every end
        // make one unbroken line.
        QList<GeoPoint> points{view.geoPosition(zigzag.first().p1())};
        for (const QLineF &segment : zigzag)
            points << view.geoPosition(segment.p2());
        view.setLines({{points, QColor(0, 0, 255), 6}});
        const QPointF middle(450, 350);
        const double radius = 320;
        const GeoPoint centre = view.geoPosition(middle);
        // The radius is chosen in pixels and turned into metres at the circle's own latitude, as
        // the ground resolution depends on it.
        const double meters = radius * mercator::groundResolution(centre.latitude, 15);
        const QColor red(255, 0, 0);
        view.setCircles({{centre, meters, red, red, 0}});
        const auto check = [&](const char *step) {
            const QImage image = grab(view);
            // How far the map has moved since the start, read from the circle's centre: zero at
            // first, (-77, -45) after the pan. Every expected place is shifted by it.
            const QPointF shift = view.screenPosition(centre) - middle;
            for (const QLineF &segment : zigzag) {
                for (double t = 0; t <= 1; t += 4 / segment.length()) {
                    const QPointF at = segment.pointAt(t) + shift;
                    // Skips places under the circle, which is painted over the line, and places
                    // out of view. The 4 pixels cover half the line's width and a soft edge.
                    if (QLineF(at, middle + shift).length() < radius + 4 || !QRectF(view.rect()).contains(at))
                        continue;
                    const QColor c = image.pixelColor(at.toPoint());
                    QVERIFY2(c.blue() > 200 && c.red() < 60,
                             qPrintable(QStringLiteral("%1: line missing at %2,%3").arg(step).arg(at.x()).arg(at.y())));
                }
            }
            for (int y = 5; y < view.height(); y += 7) {
                for (int x = 5; x < view.width(); x += 7) {
                    const double distance = QLineF(QPointF(x, y), middle + shift).length();
                    const QColor c = image.pixelColor(x, y);
                    // Stops 3 pixels short of the rim, where smoothed pixels aren't pure red.
                    if (distance < radius - 3)
                        QVERIFY2(c == red, qPrintable(QStringLiteral("%1: circle missing at %2,%3").arg(step).arg(x).arg(y)));
                }
            }
            // Between two strokes of the zig-zag, outside the circle: the background.
            const QPoint beside = (QPointF(30, 65) + shift).toPoint();
            // At x = 30 the strokes pass at about y = 11 and y = 119, so 65 lies between them.
            // After the pan the place is at (-47, 20), out of view, and only the other checks
            // apply.
            if (view.rect().contains(beside) && QLineF(beside, middle + shift).length() > radius + 4)
                QCOMPARE(image.pixelColor(beside), kBackground);
        };
        check("start");
        QTest::mousePress(&view, Qt::LeftButton, {}, {300, 200});
        QTest::mouseMove(&view, {300 - 77, 200 - 45});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {300 - 77, 200 - 45});
        check("after a pan");
    }

    void groundResolutionHalvesPerZoomLevel()
    {
        // At zoom 0 the whole equator fits on one tile of 256 pixels.
        QCOMPARE(mercator::groundResolution(0, 0), 2 * M_PI * 6378137 / 256);
        // The resolution shrinks with the cosine of the latitude, and cos 60 is one half.
        QVERIFY(std::abs(mercator::groundResolution(60, 10) - mercator::groundResolution(0, 10) / 2) < 1e-9);
        QVERIFY(std::abs(mercator::groundResolution(21, 17) * 2 - mercator::groundResolution(21, 16)) < 1e-9);
    }

    // The pin's bottom centre stays on its position after dragging and
    // zooming with the wheel.
    void pinStandsOnItsPosition()
    {
        MapView view;
        view.resize(600, 400);
        view.setCamera({kHanoi, 15});
        const GeoPoint at{21.0300, 105.8500};
        // The marker is tied to a place on the map, so the test never moves it by itself; only the
        // camera changes.
        view.setMarkers({DeviceMapMarker{"A", kTile, MarkerBadge::phone}.at(at)});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Compares the lowest painted pixels with where the camera puts the position. One pixel is
        // allowed, as the picture is drawn on whole pixels.
        const auto check = [&](const char *step) {
            const QPointF expected = view.screenPosition(at);
            const QPointF painted = lowestPainted(grab(view));
            QVERIFY2(std::abs(painted.x() - expected.x()) <= 1 && std::abs(painted.y() - expected.y()) <= 1,
                     qPrintable(QStringLiteral("%1: painted %2,%3, position %4,%5")
                                    .arg(step).arg(painted.x()).arg(painted.y()).arg(expected.x()).arg(expected.y())));
        };
        check("start");
        QTest::mousePress(&view, Qt::LeftButton, {}, {300, 200});
        QTest::mouseMove(&view, {250, 180});
        QTest::mouseMove(&view, {210, 170});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {210, 170});
        // The distance from the first centre in world pixels, plus 300 for half the width, less
        // the 90 dragged from 300 to 210. This checks screenPosition itself, on which the other
        // checks lean.
        QCOMPARE(view.screenPosition(at).x(), mercator::project(at, 15).x() - mercator::project(kHanoi, 15).x() + 300 - 90);
        check("after the drag");
        wheel(&view, {320, 240}, 120);
        QCOMPARE(view.camera().zoom, 15.5);
        check("after zooming in");
        // Three notches back are 1.5 levels, from 15.5 to 14.
        wheel(&view, {100, 300}, -360);
        QCOMPARE(view.camera().zoom, 14.0);
        check("after zooming out");
    }

    void wheelKeepsThePlaceUnderThePointer()
    {
        MapView view;
        view.resize(600, 400);
        view.setCamera({kHanoi, 12});
        view.show();
        const GeoPoint under = view.geoPosition({450, 100});
        // The pointer is away from the middle, so keeping the place under it means the centre has
        // to move along with the zoom.
        wheel(&view, {450, 100}, 240);
        QCOMPARE(view.camera().zoom, 13.0);
        const QPointF after = view.screenPosition(under);
        QVERIFY(std::abs(after.x() - 450) < 1e-6 && std::abs(after.y() - 100) < 1e-6);
        // Forty notches would be 20 levels, from 13 to 33, so the upper limit must stop it.
        wheel(&view, {450, 100}, 120 * 40);
        QCOMPARE(view.camera().zoom, MapView::kMaxZoom);
    }

    void stillMapTakesNoGesture()
    {
        GestureSink parent;
        parent.resize(400, 300);
        // The parent owns the view and deletes it at the end of the test.
        auto *view = new MapView(&parent);
        view->resize(400, 300);
        view->setInteractive(false);
        view->setCamera({kHanoi, 14});
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mousePress(view, Qt::LeftButton, {}, {200, 150});
        QTest::mouseMove(view, {100, 100});
        QTest::mouseRelease(view, Qt::LeftButton, {}, {100, 100});
        // The wheel has to be left unaccepted, so that a page holding the map can scroll instead.
        QVERIFY(!wheel(view, {200, 150}, 240));
        QCOMPARE(view->camera().center, kHanoi);
        QCOMPARE(view->camera().zoom, 14.0);
        // The tap goes on to whatever holds the preview.
        QCOMPARE(parent.presses, 1);
    }

    void attributionOpensItsLinks()
    {
        UrlCatcher catcher;
        // While registered, https addresses go to the catcher, so no browser opens during the
        // test.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        MapView view;
        view.resize(400, 300);
        view.setAttribution({{"OpenStreetMap contributors", "https://www.openstreetmap.org/copyright"},
                             {"Esri", "https://www.esri.com/en-us/legal/terms/full-master-agreement"}});
        view.show();
        auto *label = view.findChild<QLabel *>("mapAttribution");
        QVERIFY(label && label->isVisible());
        // QRect's bottom() is the last row inside the rectangle, here 299 for a height of 300: the
        // label touches the lower edge.
        QCOMPARE(label->geometry().bottom(), view.height() - 1);
        QCOMPARE(label->x(), 0);
        QVERIFY(label->text().contains(">OpenStreetMap contributors<") && label->text().contains(">Esri<"));
        Q_EMIT label->linkActivated("https://www.esri.com/en-us/legal/terms/full-master-agreement");
        // Removed before the comparison: a failing one returns at once, and the handler would then
        // be left registered for a catcher that is gone.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl("https://www.esri.com/en-us/legal/terms/full-master-agreement")}));
    }

    // Pins of one letter and colour: the pictures differ only inside the
    // badge.
    void pinsDifferOnlyByTheirBadge()
    {
        const DeviceMapMarker pc{"M", kTile, MarkerBadge::computer};
        const DeviceMapMarker phone{"M", kTile, MarkerBadge::phone};
        const DeviceMapMarker tv{"M", kTile, MarkerBadge::tv};
        const QImage a = pc.render(2);
        // Drawn at two pixels per unit: 44 by 54 units become 88 by 108 pixels.
        QCOMPARE(a.size(), QSize(88, 108));
        QCOMPARE(a.deviceIndependentSize(), QSizeF(44, 54));
        for (const DeviceMapMarker &other : {phone, tv}) {
            const QImage b = other.render(2);
            int differing = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    if (a.pixel(x, y) == b.pixel(x, y))
                        continue;
                    ++differing;
                    // The badge's rectangle is in units, the loop in pixels, so both coordinates
                    // are halved.
                    QVERIFY2(DeviceMapMarker::badgeRect().contains(x / 2, y / 2), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
            // Identical pictures would pass the loop without a single check; the badges must
            // really look different.
            QVERIFY(differing > 10);
        }
        // The pointer's tip is the anchor: the bottom centre.
        const MapMarker marker = phone.at(kHanoi);
        QCOMPARE(marker.anchor, QPointF(22, 54));
        // The pixel just above the anchor is painted, while the corner beside it is see-through:
        // the picture narrows to its tip there.
        QVERIFY(QColor::fromRgba(marker.image.pixel(22, 53)).alpha() > 0);
        QCOMPARE(QColor::fromRgba(marker.image.pixel(2, 53)).alpha(), 0);
    }

    void geodesicDistanceOnTheEllipsoid()
    {
        const double meters = geodesicDistanceMeters({21.0285, 105.8542}, {21.0355, 105.8542});
        // 0.007 degrees along the meridian at this latitude. A sphere of mean radius would give
        // about 778 m, so the result tells the ellipsoid apart.
        QCOMPARE(std::lround(meters), 775L);
        QCOMPARE(geodesicDistanceMeters(kHanoi, kHanoi), 0.0);
        // Nearly antipodal points still give an answer (half the meridian
        // is about 20,004 km).
        const double far = geodesicDistanceMeters({0.5, 0}, {-0.5, 179.7});
        // Iterative formulas on the ellipsoid can fail to settle near the opposite point of the
        // globe; a wide range is enough to show that a sensible distance comes back.
        QVERIFY(far > 19.9e6 && far < 20.01e6);
    }
};

QTEST_MAIN(TestPlatformMapWidget)
#include "tst_platform_map_widget.moc"
