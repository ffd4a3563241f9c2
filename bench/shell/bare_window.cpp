// The baseline of the start-up bench: a bare Qt Widgets window that prints
// the time of its first frame and exits, as the application does with
// --exit-after-first-frame.
#include "app/kit/first_frame_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1200, 800);
    new FirstFrameProbe(&window);
    window.show();
    return app.exec();
}
